// One per-user data folder for a whole test process: XDG_DATA_HOME points at
// a fresh folder of its own (the tests of a folder run side by side as
// processes, so each process has its own settings file).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace uji {

struct FolderPengguna : testing::Environment {
    explicit FolderPengguna(std::string awalan) : awalan(std::move(awalan)) {}
    void SetUp() override {
        dir = testing::TempDir() + awalan + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string awalan;
    std::string dir;
};

// Registers the folder for the test process (call at namespace scope).
inline FolderPengguna* pasang_folder_pengguna(const char* awalan) {
    return static_cast<FolderPengguna*>(testing::AddGlobalTestEnvironment(new FolderPengguna(awalan)));
}

}  // namespace uji
