/*
 * Turns records into framed byte strings and back, and stores them so that an interrupted save
 * leaves the earlier file in place. RecordWriter and RecordReader handle single fields, least
 * significant byte first; Frame puts a header and a checksum around the finished payload, and
 * Unframe checks both before it hands the payload out. Write goes through a temporary file and a
 * rename, while Read first clears the temporaries of unfinished saves and then passes the file's
 * bytes to Unframe.
 */
#include "data/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>

namespace tw {

namespace {

constexpr char kMagic[4] = {'T', 'W', 'R', 'F'};
// Four magic bytes, two of version, one of type, one zero and four of length make 12. With the
// 4-byte checksum, an empty payload gives a file of 16 bytes, the shortest Unframe accepts.
constexpr size_t kHeaderSize = 12;
constexpr size_t kTrailerSize = 4;
// Larger than any record this game writes by orders of magnitude; a length
// field beyond it is corruption, not data.
constexpr uint32_t kMaxPayload = 16u << 20;

RecordFile::RenameFn& RenameSlot() {
    // A static inside the function is built on first use, so a hook can be set during static
    // initialisation, whatever its order.
    static RecordFile::RenameFn hook;
    return hook;
}

RecordFile::StepHook& StepSlot() {
    static RecordFile::StepHook hook;
    return hook;
}

void Passed(SaveStep step) {
    if (const auto& hook = StepSlot()) {
        hook(step);
    }
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        // Shifting makes the stored bytes independent of the machine's byte order: 0x01020304 is
        // stored as 04 03 02 01.
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

uint32_t GetU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned char comes first because a negative char would fill the upper bytes
        // with ones. The caller must make sure that four bytes exist from `at` on.
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return v;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // A folder at path counts as existing too, and any failure of stat counts as absent.
    return ::stat(path.c_str(), &st) == 0;
}

/// Size of a regular file, or -1 when path is something else.
int64_t RegularFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/record" the slash is at 0 and cutting there would give an empty name, so the root is
    // returned.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked: if 60 of 100 are accepted, the next round offers
        // the other 40. After EINTR nothing was written and the same part is offered again.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void RecordWriter::U32(uint32_t v) {
    PutU32(bytes_, v);
}

void RecordWriter::U64(uint64_t v) {
    // The low half goes first, which keeps all eight bytes in the same order as U32;
    // RecordReader::U64 relies on it.
    PutU32(bytes_, static_cast<uint32_t>(v & 0xFFFFFFFFu));
    PutU32(bytes_, static_cast<uint32_t>(v >> 32));
}

void RecordWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void RecordWriter::F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
}

void RecordWriter::Str(std::string_view v) {
    // The length counts bytes and precedes the text, so the text may contain zero bytes; "abc"
    // takes 7 bytes.
    U32(static_cast<uint32_t>(v.size()));
    bytes_.append(v.data(), v.size());
}

bool RecordReader::Take(void* out, size_t n) {
    // A failed read moves nothing and sets failed_, which makes later reads fail even when enough
    // bytes remain for them.
    if (failed_ || Remaining() < n) {
        failed_ = true;
        return false;
    }
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool RecordReader::U8(uint8_t& v) {
    return Take(&v, 1);
}

bool RecordReader::Bool(bool& v) {
    uint8_t b = 0;
    if (!U8(b)) {
        return false;
    }
    // Any byte other than 0 or 1 means damaged data or a reader out of step with the fields, so
    // the whole read fails.
    if (b > 1) {
        failed_ = true;
        return false;
    }
    v = b == 1;
    return true;
}

bool RecordReader::U32(uint32_t& v) {
    unsigned char b[4];
    if (!Take(b, 4)) {
        return false;
    }
    v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
        static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

bool RecordReader::I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) {
        return false;
    }
    v = static_cast<int32_t>(u);
    return true;
}

bool RecordReader::U64(uint64_t& v) {
    uint32_t lo = 0;
    uint32_t hi = 0;
    if (!U32(lo) || !U32(hi)) {
        return false;
    }
    // hi is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    v = static_cast<uint64_t>(hi) << 32 | lo;
    return true;
}

bool RecordReader::I64(int64_t& v) {
    uint64_t u = 0;
    if (!U64(u)) {
        return false;
    }
    v = static_cast<int64_t>(u);
    return true;
}

bool RecordReader::F32(float& v) {
    uint32_t bits = 0;
    if (!U32(bits)) {
        return false;
    }
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool RecordReader::F64(double& v) {
    uint64_t bits = 0;
    if (!U64(bits)) {
        return false;
    }
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool RecordReader::Str(std::string& v) {
    uint32_t n = 0;
    if (!U32(n)) {
        return false;
    }
    // The length comes from the data, so it is compared with what is left before any memory is
    // asked for.
    if (n > Remaining()) {
        failed_ = true;
        return false;
    }
    v.assign(bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

uint32_t RecordFile::Crc32(std::string_view bytes) {
    // Built once, on the first call. Entry i holds the result of eight single-bit steps on byte i,
    // so the loop below needs one lookup per byte.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes change the result. For empty input the start
    // value and the final XOR cancel out to 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string RecordFile::Frame(RecordType type, uint16_t version, std::string_view payload) {
    std::string out;
    out.reserve(kHeaderSize + payload.size() + kTrailerSize);
    out.append(kMagic, sizeof kMagic);
    out.push_back(static_cast<char>(version & 0xFF));
    out.push_back(static_cast<char>(version >> 8));
    out.push_back(static_cast<char>(type));
    // Fills the header so that the length field starts at offset 8, where Unframe reads it.
    out.push_back('\0');
    PutU32(out, static_cast<uint32_t>(payload.size()));
    out.append(payload.data(), payload.size());
    // The checksum covers the header as well as the payload, and it is computed in full before its
    // own bytes are appended.
    PutU32(out, Crc32(out));
    return out;
}

RecordReadResult RecordFile::Unframe(std::string_view bytes, RecordType expected) {
    RecordReadResult result;
    // Each early return below only has to add a reason; Ok is set after the last check.
    result.status = RecordReadStatus::Unreadable;
    if (bytes.size() < kHeaderSize + kTrailerSize) {
        result.error = "too short (" + std::to_string(bytes.size()) + " bytes)";
        return result;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        result.error = "not a record file (wrong magic)";
        return result;
    }
    uint16_t version = static_cast<uint16_t>(static_cast<unsigned char>(bytes[4]) |
                                             static_cast<unsigned char>(bytes[5]) << 8);
    auto type = static_cast<uint8_t>(bytes[6]);
    uint32_t length = GetU32(bytes, 8);
    // The size must match exactly, so extra bytes at the end are refused as well: a length of 10
    // needs 26 bytes. This also keeps the checksum read below in range.
    if (length > kMaxPayload || bytes.size() != kHeaderSize + length + kTrailerSize) {
        result.error = "length field " + std::to_string(length) + " does not match file size " +
                       std::to_string(bytes.size());
        return result;
    }
    size_t body = kHeaderSize + length;
    if (Crc32(bytes.substr(0, body)) != GetU32(bytes, body)) {
        result.error = "checksum mismatch";
        return result;
    }
    // Compared after the checksum, so this error means an intact record of another type. The
    // version is handed on for the codec to judge.
    if (type != static_cast<uint8_t>(expected)) {
        result.error = "holds record type " + std::to_string(type) + ", expected " +
                       std::to_string(static_cast<int>(expected));
        return result;
    }
    result.status = RecordReadStatus::Ok;
    result.version = version;
    result.payload.assign(bytes.data() + kHeaderSize, length);
    return result;
}

bool RecordFile::Write(const std::string& path, RecordType type, uint16_t version,
                       std::string_view payload) {
    const std::string frame = Frame(type, version, payload);
    // A temporary file of this save's own: a leftover of any kind under a fixed
    // name (a folder, a read-only file) would otherwise fail every later save.
    std::string temp = TempPatternFor(path);
    // mkostemp writes the unique name into temp itself, so from here on temp names the file that
    // was created.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        spdlog::error("record file: cannot create {}: {}", temp, std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, frame);
    if (ok) {
        Passed(SaveStep::TempWritten);
        // The content has to reach the disk before the rename, or a power loss could leave path
        // naming an incomplete file.
        ok = ::fsync(fd) == 0;
    }
    if (ok) {
        Passed(SaveStep::TempFlushed);
    }
    // Kept because close may change errno before the message is logged.
    int writeErrno = errno;
    // Closed after a failed write too, so the descriptor is not leaked. A failing close fails the
    // save, since some file systems report write errors only there.
    if (::close(fd) != 0) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok) {
        spdlog::error("record file: cannot write {}: {}", temp, std::strerror(writeErrno));
        ::unlink(temp.c_str());
        return false;
    }
    Passed(SaveStep::TempClosed);
    auto& hook = RenameSlot();
    // rename replaces an existing file in one step, so path names either the old content or the
    // new. A hook must return 0 for success, as rename does.
    int renamed = hook ? hook(temp.c_str(), path.c_str()) : std::rename(temp.c_str(), path.c_str());
    if (renamed != 0) {
        spdlog::error("record file: cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    Passed(SaveStep::Renamed);
    // Sync the folder so the rename itself survives a power loss.
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened does not fail the save, because the new content is already in
    // place under path.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Passed(SaveStep::FolderSynced);
    return true;
}

// Must not run while a Write to the same path is under way, since that save's temporary file
// matches the names removed here.
void RecordFile::RemoveUnfinishedSaves(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    // The fixed name older saves used, and the unique names of TempPatternFor without
    // their random end.
    const std::string fixed = fs::path(TempPathFor(path)).filename().string();
    const std::string pattern = fs::path(TempPatternFor(path)).filename().string();
    // Cuts the run of X at the end, leaving the part that every temporary name for this path
    // shares.
    const std::string unique = pattern.substr(0, pattern.find_last_not_of('X') + 1);
    std::error_code ec;
    // A bare file name has an empty parent, so the current folder is searched instead. Errors go
    // to ec, and a folder that cannot be read ends the loop without an exception.
    fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind from position 0 can match only at the start of the name, so this is a prefix test.
        if (name != fixed && name.rfind(unique, 0) != 0) {
            continue;
        }
        std::error_code kind;
        if (!it->is_regular_file(kind)) {
            // Not ours to delete (a folder, say); saves no longer need its name.
            spdlog::warn("record file: {} is not a file a save left; it is left alone",
                         it->path().string());
            continue;
        }
        // Left by a save that never reached its rename; the real file is intact.
        spdlog::info("record file: removing unfinished save {}", it->path().string());
        // A failed removal is ignored; the next Read of this path tries again.
        std::error_code removed;
        fs::remove(it->path(), removed);
    }
}

RecordReadResult RecordFile::Read(const std::string& path, RecordType expected) {
    RemoveUnfinishedSaves(path);
    RecordReadResult result;
    // Missing is reported apart from Unreadable so that a caller can tell a record that is not
    // there from a damaged one.
    if (!FileExists(path)) {
        result.status = RecordReadStatus::Missing;
        return result;
    }
    const int64_t size = RegularFileSize(path);
    // Checked before loading, so an oversized file is never pulled into memory.
    if (size < 0 || size > static_cast<int64_t>(kHeaderSize + kMaxPayload + kTrailerSize)) {
        result.status = RecordReadStatus::Unreadable;
        result.error = size < 0 ? "not a regular file"
                                : "file of " + std::to_string(size) + " bytes is far too large";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.status = RecordReadStatus::Unreadable;
        result.error = std::string("cannot open: ") + std::strerror(errno);
        return result;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.status = RecordReadStatus::Unreadable;
        result.error = "read error";
        return result;
    }
    return Unframe(bytes, expected);
}

std::string RecordFile::KeepAside(const std::string& path) {
    const std::string base =
        path + ".bad-" + std::to_string(static_cast<int64_t>(std::time(nullptr)));
    std::string target = base;
    // rename would silently replace an existing target, so a free name is looked for first: a
    // second file in the same second gets "-2", a third "-3".
    for (int n = 2; FileExists(target); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        spdlog::error("record file: cannot move unreadable {} aside: {}", path,
                      std::strerror(errno));
        // An empty name tells the caller that the file was not moved.
        return {};
    }
    return target;
}

void RecordFile::SetRenameHook(RenameFn hook) {
    // Setting an empty hook brings std::rename back into use.
    RenameSlot() = std::move(hook);
}

void RecordFile::SetStepHook(StepHook hook) {
    StepSlot() = std::move(hook);
}

}  // namespace tw
