#include "replay/RunRecording.h"

#include <cstdlib>
#include <filesystem>

#include "engine/resources/FileUtils.h"
#include "level/LevelFile.h"
#include "scene/WorldSpecs.h"
#include "vehicles/VehicleSpecs.h"

namespace {

constexpr std::string_view kMagic = "VRUN";
constexpr std::size_t kChecksumBytes = 4;
// Magic, format, length.
constexpr std::size_t kLengthAt = 8;
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kMaxText = 255;
// Four pad buttons.
constexpr unsigned kButtonBits = 0x0F;

// Each byte is widened as unsigned, because a sign-extended char of 0x80 or more would flip the
// upper bits of h and make the sum depend on the platform's char.
std::uint32_t fnv1a32(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// Seven bits a byte, lowest first, with the top bit set on all but the last byte. 300 becomes AC
// 02: its low bits 0x2C with the top bit set, then 300 >> 7 = 2.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Lowest byte first whatever the host's byte order, so 1 is written 01 00 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putText(std::string& out, const std::string& text) {
    putVarint(out, text.size());
    out += text;
}

// Reads fields in order; the first failure is kept and every later read fails.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    // The error text doubles as the failure flag, so fail needs a reason that is not empty.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t offset() const { return at_; }
    void fail(std::string why) {
        if (error_.empty())
            error_ = std::move(why);
    }

    // Returns 0 after a failure, so a caller can read several fields in a row and test failed()
    // once.
    std::uint64_t varint(std::uint64_t max, const char* what) {
        std::uint64_t v = 0;
        for (int shift = 0; !failed(); shift += 7) {
            if (at_ >= bytes_.size()) {
                fail("truncated");
                break;
            }
            // Shifts 0 to 56 allow nine bytes, or 63 bits; a tenth byte is refused before the
            // shift can reach the width of v.
            if (shift > 56) {
                fail(std::string("damaged: ") + what + " is too long");
                break;
            }
            const auto byte = static_cast<unsigned char>(bytes_[at_++]);
            v |= std::uint64_t{byte & 0x7Fu} << shift;
            if (!(byte & 0x80))
                break;
        }
        if (!failed() && v > max)
            fail(std::string("damaged: ") + what + " " + std::to_string(v) + " is out of range");
        return failed() ? 0 : v;
    }

    std::uint32_t u32() {
        // at_ never passes the end, so this subtraction cannot wrap around; comparing at_ + 4 is
        // not needed.
        if (bytes_.size() - at_ < 4) {
            fail("truncated");
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{static_cast<unsigned char>(bytes_[at_++])} << (8 * i);
        return v;
    }

    std::string text(const char* what) {
        const auto n = static_cast<std::size_t>(varint(kMaxText, what));
        if (failed())
            return {};
        if (bytes_.size() - at_ < n) {
            fail("truncated");
            return {};
        }
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        // The texts are printed: a control character would reach the terminal.
        if (holdsControlCharacter(s))
            fail(std::string("damaged: its ") + what + " holds a control character");
        return s;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

// The length of the control character at text[i], 0 when there is none there:
// C0 and DEL, and C1 as UTF-8 writes it (0xC2 lead), which terminals obey too.
std::size_t controlAt(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F)
        return 1;
    if (c == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        return next >= 0x80 && next <= 0x9F ? 2 : 0;
    }
    return 0;
}

// Zigzag, so a figure below zero stays small.
std::uint64_t zig(int v) {
    // 0, -1, 1, -2 become 0, 1, 2, 3. For -3 the shift gives -6, and the XOR with all ones gives
    // 5. An int's result fits in 32 bits, which is why the decoder bounds it by UINT32_MAX.
    return (static_cast<std::uint64_t>(static_cast<std::int64_t>(v)) << 1) ^
           static_cast<std::uint64_t>(static_cast<std::int64_t>(v) >> 63);
}
int zag(std::uint64_t v) {
    // Undoes zig: 5 gives 2 XOR -1, which is -3.
    return static_cast<int>(static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1));
}

// "1.2.3" as numbers; missing parts are 0.
std::vector<long> versionParts(const std::string& version) {
    std::vector<long> parts;
    std::size_t at = 0;
    // Stops after four parts and ignores the rest. A trailing dot yields an empty part, which
    // strtol reads as 0, as it does any part that does not start with a number.
    while (at <= version.size() && parts.size() < 4) {
        const std::size_t dot = version.find('.', at);
        const std::string part = version.substr(at, dot == std::string::npos ? dot : dot - at);
        parts.push_back(std::strtol(part.c_str(), nullptr, 10));
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    // Equal lengths make vector comparison go number by number: "0.10" ranks above "0.9", and
    // "1.2" equals "1.2.0".
    parts.resize(4, 0);
    return parts;
}

}  // namespace

bool holdsControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (controlAt(text, i))
            return true;
    }
    return false;
}

std::string escapedControlCharacters(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = controlAt(text, i);
        if (n == 0) {
            out += text[i++];
            continue;
        }
        for (const std::size_t end = i + n; i < end; ++i) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i]));
            out += hex;
        }
    }
    return out;
}

// Buttons 1, 1, 0 give the runs {2, 1} and {1, 0} and steps 3. Raising steps along with a run
// keeps the sum that decodeRecording insists on.
void RunRecording::addStep(std::uint8_t buttons) {
    ++steps;
    if (!pad.empty() && pad.back().buttons == buttons) {
        ++pad.back().steps;
        return;
    }
    pad.push_back({1, buttons});
}

std::string encodeRecording(const RunRecording& r) {
    std::string out(kMagic);
    putU32(out, RunRecording::kFormatVersion);
    putU32(out, 0);  // the length, once known
    putText(out, r.gameVersion);
    putVarint(out, r.simulation);
    putVarint(out, static_cast<std::uint64_t>(r.vehicle));
    putVarint(out, static_cast<std::uint64_t>(r.world));
    for (const std::uint8_t level : r.upgrades)
        putVarint(out, level);
    putVarint(out, r.seed);
    putText(out, r.levelName);
    putText(out, r.levelDigest);
    putVarint(out, r.steps);
    putVarint(out, zig(r.figures.distance));
    putVarint(out, zig(r.figures.spins));
    putVarint(out, zig(r.figures.total));
    putText(out, r.figures.state);
    putVarint(out, r.pad.size());
    for (const PadRun& run : r.pad) {
        putVarint(out, run.steps);
        out.push_back(static_cast<char>(run.buttons));
    }
    putU32(out, 0);
    resealRecording(out);
    return out;
}

void resealRecording(std::string& bytes) {
    // Bytes too short for a header and a checksum are left as they are.
    if (bytes.size() < kHeaderBytes + kChecksumBytes)
        return;
    std::string length;
    putU32(length, static_cast<std::uint32_t>(bytes.size()));
    // The length counts the whole file, checksum included, and goes in first because the checksum
    // covers it.
    bytes.replace(kLengthAt, 4, length);
    std::string sum;
    putU32(sum, fnv1a32(std::string_view(bytes).substr(0, bytes.size() - kChecksumBytes)));
    bytes.replace(bytes.size() - kChecksumBytes, kChecksumBytes, sum);
}

bool decodeRecording(std::string_view bytes, RunRecording& out, std::string& error) {
    if (bytes.size() > RunRecording::kMaxBytes) {
        error = "larger than a recording can be (" + std::to_string(RunRecording::kMaxBytes) +
                " bytes)";
        return false;
    }
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        error = bytes.size() < kMagic.size() && kMagic.starts_with(bytes)
                    ? "truncated"
                    : "not a Velkaro recording";
        return false;
    }
    Reader in(bytes.substr(kMagic.size()));
    const std::uint32_t format = in.u32();
    if (!in.failed() &&
        (format < RunRecording::kOldestFormat || format > RunRecording::kFormatVersion)) {
        error = "recording format " + std::to_string(format) + ", this game reads formats " +
                std::to_string(RunRecording::kOldestFormat) + " to " +
                std::to_string(RunRecording::kFormatVersion);
        return false;
    }
    // The length and the checksum first: a cut or changed file says so
    // before any field is looked at.
    const std::uint32_t length = in.u32();
    if (in.failed()) {
        error = in.error();
        return false;
    }
    if (bytes.size() < length) {
        error = "truncated (" + std::to_string(bytes.size()) + " of " + std::to_string(length) +
                " bytes)";
        return false;
    }
    if (bytes.size() > length || length < kHeaderBytes + kChecksumBytes) {
        error = "damaged: its length does not match";
        return false;
    }
    Reader sum(bytes.substr(bytes.size() - kChecksumBytes));
    if (sum.u32() != fnv1a32(bytes.substr(0, bytes.size() - kChecksumBytes))) {
        error = "damaged: its checksum does not match";
        return false;
    }
    RunRecording r;
    r.gameVersion = in.text("game version");
    r.simulation = static_cast<std::uint32_t>(in.varint(UINT32_MAX, "simulation"));
    r.vehicle = static_cast<int>(in.varint(static_cast<std::uint64_t>(vehicleCount()), "vehicle"));
    if (!in.failed() && r.vehicle < 1)
        in.fail("damaged: vehicle 0 is out of range");
    // Format 1 knew only the city, and no upgrades.
    if (format >= 2) {
        r.world = static_cast<int>(in.varint(static_cast<std::uint64_t>(worldCount()), "world"));
        if (!in.failed() && r.world < 1)
            in.fail("damaged: world 0 is out of range");
        for (std::uint8_t& level : r.upgrades)
            level = static_cast<std::uint8_t>(in.varint(kMaxUpgradeLevel, "upgrade level"));
    }
    r.seed = static_cast<std::uint32_t>(in.varint(UINT32_MAX, "seed"));
    r.levelName = in.text("level name");
    r.levelDigest = in.text("level digest");
    r.steps = static_cast<std::uint32_t>(in.varint(RunRecording::kMaxSteps, "step count"));
    r.figures.vehicle = r.vehicle;
    r.figures.world = r.world;
    r.figures.distance = zag(in.varint(UINT32_MAX, "distance"));
    r.figures.spins = zag(in.varint(UINT32_MAX, "spins"));
    r.figures.total = zag(in.varint(UINT32_MAX, "total"));
    r.figures.state = in.text("state");
    const auto runs = static_cast<std::size_t>(in.varint(r.steps, "pad run count"));
    if (!in.failed())
        r.pad.reserve(runs);
    std::uint64_t stepsInRuns = 0;
    for (std::size_t i = 0; i < runs && !in.failed(); ++i) {
        PadRun run;
        run.steps = static_cast<std::uint32_t>(in.varint(r.steps, "pad run"));
        run.buttons = static_cast<std::uint8_t>(in.varint(0x7F, "pad buttons"));
        if (in.failed())
            break;
        if (run.steps == 0 || (run.buttons & ~kButtonBits))
            in.fail("damaged: pad run " + std::to_string(i) + " is not a pad state");
        stepsInRuns += run.steps;
        r.pad.push_back(run);
    }
    if (!in.failed() && stepsInRuns != r.steps)
        in.fail("damaged: the pad runs do not add up to the step count");
    if (!in.failed() && kMagic.size() + in.offset() != bytes.size() - kChecksumBytes)
        in.fail("damaged: its fields do not fill it");
    if (in.failed()) {
        error = in.error();
        return false;
    }
    out = std::move(r);
    return true;
}

bool readRecordingFile(const std::string& path, RunRecording& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Refuses a large file before loading it. When the size cannot be had, reading goes ahead and
    // decodeRecording checks the size of what was read.
    if (!ec && size > RunRecording::kMaxBytes) {
        error = "larger than a recording can be (" + std::to_string(RunRecording::kMaxBytes) +
                " bytes)";
        return false;
    }
    std::string bytes;
    if (!engine::FileUtils::getInstance().getContents(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    return decodeRecording(bytes, out, error);
}

bool isNewerRecordingFormat(std::string_view bytes) {
    if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic)
        return false;
    Reader in(bytes.substr(kMagic.size()));
    return in.u32() > RunRecording::kFormatVersion;
}

std::optional<std::string> playableHere(const RunRecording& r, const std::string& levelFile) {
    const std::vector<long> theirs = versionParts(r.gameVersion);
    const std::vector<long> ours = versionParts(gameVersion());
    // Only a newer version is refused; an equal or older one goes on to the level check.
    if (theirs > ours)
        return "recorded by Velkaro " + r.gameVersion + ", newer than this game (" + gameVersion() +
               ")";
    if (r.levelDigest != levelDigest(levelFile))
        return "recorded on another level file: it expects " + r.levelName + " (digest " +
               r.levelDigest + ")";
    return std::nullopt;
}

bool drivesAsRecorded(const RunRecording& r) {
    if (r.simulation == RunRecording::kSimulation)
        return true;
    return r.world == 1 && r.upgrades == UpgradeLevels{} &&
           r.simulation >= RunRecording::kCitySince && r.simulation < RunRecording::kSimulation;
}

const char* gameVersion() {
    return VELKARO_VERSION;
}

std::string levelDigest(const std::string& levelFile) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    std::string bytes;
    const std::string path = files.fullPathForFilename(levelFile);
    if (path.empty() || !files.getContents(path, bytes))
        return "";
    return levelDigestOf(bytes);
}

// "levels/a.svg" gives "a.svg"; a path ending in a slash gives "".
std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
