#pragma once
// A small file system of its own for the tests of failing disks: a tmpfs
// of a few hundred kilobytes mounted on a new folder, which fill() then
// leaves without a free block. Mounting needs root and a system that allows
// it; where it is refused, mounted() is false and the test skips (the same
// paths run through core::setWriteFaultForTests as well).
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tests/temp_folder.h"

namespace test_support {

class SmallFileSystem {
public:
    explicit SmallFileSystem(std::size_t kilobytes = 256) {
        folder_ = makeTempFolder("quiblen_small_fs_");
        if (::geteuid() != 0) {
            why_ = "mounting a tmpfs needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("mount refused: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return why_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Takes every free block (a filler file written until the system says
    // it is full); emptied() gives them back.
    void fill() {
        std::ofstream out(folder_ / ".filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), std::streamsize(block.size()))) out.flush();
    }
    void empty() {
        std::error_code ec;
        std::filesystem::remove(folder_ / ".filler", ec);
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace test_support
