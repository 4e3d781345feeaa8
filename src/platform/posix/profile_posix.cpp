// Private-profile (INI) files for systems without the Windows profile functions: the file read
// once into a profile text, which behaves as the Windows functions do, and written back whole.
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/profile_text.h"

namespace velda::platform {

struct Profile::Impl {
    std::string path;
    FileKind kind = FileKind::missing;
    ProfileText text;
    bool changed = false;
    bool prepared = false;
    std::string out;  // the new content, once prepared
};

Profile::Profile(std::string path)
    : Profile(path, path.empty() ? ReadResult{} : read_file(path, kProfileMaxBytes)) {}

Profile::Profile(std::string path, ReadResult r) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    if (impl_->path.empty()) return;
    if (r.more) throw IoError("profile file too large: " + impl_->path);
    impl_->kind = r.kind;
    if (r.kind == FileKind::regular)
        impl_->text = ProfileText(std::string(r.bytes.begin(), r.bytes.end()));
}

Profile::~Profile() = default;
Profile::Profile(Profile&&) noexcept = default;
Profile& Profile::operator=(Profile&&) noexcept = default;

FileKind Profile::kind() const { return impl_->kind; }

std::string Profile::read(std::string_view section, std::string_view key,
                          std::string_view fallback, std::size_t buffer_size) const {
    return impl_->text.read(section, key, fallback, buffer_size);
}

void Profile::write(std::string_view section, std::string_view key, std::string_view value) {
    impl_->changed = true;
    impl_->prepared = false;
    impl_->text.write(section, key, value);
}

void Profile::prepare() {
    impl_->out = impl_->text.content();
    impl_->prepared = true;
}

bool Profile::commit() noexcept {
    if (!impl_->changed) return true;
    if (impl_->kind == FileKind::other) return false;
    if (!impl_->prepared) {
        try {
            prepare();
        } catch (...) {
            return false;
        }
    }
    // The file was read when the profile was made: a regular file or nothing.
    return try_replace_file(impl_->path, reinterpret_cast<const std::uint8_t*>(impl_->out.data()),
                            impl_->out.size(), Target::examined);
}

}  // namespace velda::platform
