#pragma once
// A fresh, empty folder for the running test: under $CANDY_TEST_TMP when set (ctest sets it to a
// folder in the build tree), else under one temporary folder of this process, made on first use
// and removed when the process ends. Named after the test, so tests that ctest runs side by side
// never meet, and two copies of the test program run by hand never meet either.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace candy::test {

namespace detail {
// The process's own temporary folder; removed with everything in it at exit.
class ProcessTempDir {
  public:
    ProcessTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "candyshop-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ProcessTempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ProcessTempDir(const ProcessTempDir&) = delete;
    ProcessTempDir& operator=(const ProcessTempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};
} // namespace detail

inline std::filesystem::path scratchDir() {
    namespace fs = std::filesystem;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');

    fs::path base;
    if (const char* env = std::getenv("CANDY_TEST_TMP"); env && *env) {
        base = env;
    } else {
        static const detail::ProcessTempDir processDir;
        base = processDir.path();
        if (base.empty()) ADD_FAILURE() << "no temporary folder could be made";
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
