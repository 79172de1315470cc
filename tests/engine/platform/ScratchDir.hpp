#pragma once
// A fresh, empty folder for the running test: under $CANDY_TEST_TMP when set, else in a new
// temporary folder. Named after the test, so tests that ctest runs side by side never meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace candy::test {

inline std::filesystem::path scratchDir() {
    namespace fs = std::filesystem;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');

    fs::path base;
    if (const char* env = std::getenv("CANDY_TEST_TMP"); env && *env) {
        base = env;
    } else {
        std::string pattern = (fs::temp_directory_path() / "candyshop-test-XXXXXX").string();
        base = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    }
    const fs::path dir = base / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace candy::test
