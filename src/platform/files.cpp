// File operations shared by both backends: the C runtime does them the same way on both.
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace velda::platform {

OutputFile::OutputFile(const std::string& path) : path_(path) {
    f_ = std::fopen(path.c_str(), "wb");
    if (!f_) throw IoError("cannot create " + path);
}

OutputFile::~OutputFile() {
    if (f_) std::fclose(f_);
}

void OutputFile::write(std::string_view bytes) {
    if (!f_) throw IoError("write to closed file " + path_);
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())
        throw IoError("cannot write " + path_);
}

void OutputFile::flush() {
    if (f_ && std::fflush(f_) != 0) throw IoError("cannot write " + path_);
}

void OutputFile::close() {
    if (!f_) return;
    std::FILE* f = f_;
    f_ = nullptr;
    if (std::fclose(f) != 0) throw IoError("cannot close " + path_);
}

std::string in_current_directory(std::string_view name) {
    std::string dir = current_directory();
    if (dir.empty() || dir.back() != kPathSeparator) dir.push_back(kPathSeparator);
    dir.append(name);
    return dir;
}

std::optional<std::vector<std::uint8_t>> read_prefix(const std::string& path, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    const std::size_t got = size ? std::fread(bytes.data(), 1, size, f) : 0;
    std::fclose(f);
    if (got != size) return std::nullopt;
    return bytes;
}

void replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    // The temporary sits beside the target so that the rename stays within one file system.
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw IoError("cannot create " + tmp);
    bool ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || !rename_replace(tmp, path)) {
        std::remove(tmp.c_str());
        throw IoError("cannot write " + path);
    }
}

}  // namespace velda::platform
