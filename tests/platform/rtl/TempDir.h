/*
 * Gives each test its own directory, made by mkdtemp under the googletest temporary directory and
 * removed with all its contents when the object is destroyed. Copying is deleted, so only one
 * object removes the directory.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A private directory created exclusively for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = ::testing::TempDir() + "tav-rtl-XXXXXX";
        // mkdtemp fills in the trailing XXXXXX in place, so the pattern itself becomes the new
        // directory's path.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
