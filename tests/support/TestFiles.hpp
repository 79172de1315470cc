#pragma once
// A scratch folder for files a test writes (fixtures made at run time, never committed).

#include <cstdlib>
#include <filesystem>
#include <string>

namespace candy::test {

inline std::string scratchDir(const std::string& name) {
    const char* base = std::getenv("CANDY_TEST_TMP");
    std::filesystem::path dir =
        base ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "candy-tests";
    dir /= name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace candy::test
