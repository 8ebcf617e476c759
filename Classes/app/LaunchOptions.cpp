/*
 * Turns the command line into a LaunchOptions by looking each argument up in two tables, one for
 * plain flags and one for options that take the next argument as their value. Small parsers check
 * numbers and sizes and write their result only on success. Parsing stops at the first bad
 * argument with a message, and what earlier arguments set stays in the options. Rules between
 * options are checked after the loop, so their order on the command line does not matter. The help
 * text is written by hand, so a new option needs an entry in a table and a line there.
 */
#include "app/LaunchOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Accepts a whole decimal number from lo to hi, both included, and leaves out alone otherwise.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll reads empty text as 0 with nothing left over, which would pass wherever 0 is in
    // range, as it is for --seed.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // end points at the first character not used: "12x" stops at the x and is refused, as is
    // "abc", where nothing is read at all.
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". NaN fails every comparison and would slip past the range
    // tests, hence isfinite. Zero is refused because 0 stands for no limit in LaunchOptions; "0.5"
    // passes.
    if (*end != '\0' || !std::isfinite(v) || v <= 0 || v > 1e7)
        return false;
    out = v;
    return true;
}

bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    long long a = 0, b = 0;
    // "1280x720" splits at index 4 into "1280" and "720". "800x" leaves an empty height and
    // "1280x720x2" leaves "720x2", and parseInt refuses both. w and h are written only when both
    // halves pass, so a bad size keeps the defaults.
    if (x == std::string::npos || !parseInt(text.substr(0, x), 64, 16384, a) ||
        !parseInt(text.substr(x + 1), 64, 16384, b)) {
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

bool parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& o,
                        std::string& error) {
    using Flag = std::function<bool()>;
    // The entries capture o by reference and live only for this call. Their bool is there to fit
    // the Flag type: the loop ignores it, so a flag cannot fail.
    const std::map<std::string, Flag> flags = {
        {"--headless", [&] { return o.headless = true; }},
        {"--summary", [&] { return o.summary = true; }},
        {"--autopilot", [&] { return o.autopilot = true; }},
        {"--soak", [&] { return o.soak = true; }},
        {"--mute", [&] { return o.mute = true; }},
        {"--fullscreen", [&] { return o.fullscreen = true; }},
        {"--skip-intro", [&] { return o.skipIntro = true; }},
        {"--verify", [&] { return o.verify = true; }},
        {"--no-vsync",
         [&] {
             o.vsync = false;
             return true;
         }},
        {"--uncapped",
         [&] {
             o.vsync = o.paced = false;
             return true;
         }},
        {"--version", [&] { return o.version = true; }},
        {"--help", [&] { return o.help = true; }},
        {"-h", [&] { return o.help = true; }},
    };
    using Valued = std::function<bool(const std::string&)>;
    const std::map<std::string, Valued> valued = {
        {"--frames",
         [&](const std::string& v) {
             long long n = 0;
             // Starts at 1 because 0 frames stands for no limit. The upper bound, 2 to the 40th,
             // is written with 1LL because the shift would overflow an int.
             if (!parseInt(v, 1, 1LL << 40, n))
                 return false;
             o.frames = static_cast<std::uint64_t>(n);
             return true;
         }},
        {"--seconds", [&](const std::string& v) { return parseSeconds(v, o.seconds); }},
        {"--size",
         [&](const std::string& v) { return o.sizeGiven = parseSize(v, o.width, o.height); }},
        {"--play",
         [&](const std::string& v) {
             long long n = 0;
             if (!parseInt(v, 1, 7, n))
                 return false;
             o.play = static_cast<int>(n);
             return true;
         }},
        {"--seed",
         [&](const std::string& v) {
             long long n = 0;
             if (!parseInt(v, 0, 1LL << 31, n))
                 return false;
             // Seed 0 is a valid choice and also the field's default, so seeded records that one
             // was given.
             o.seed = static_cast<long>(n);
             return o.seeded = true;
         }},
        {"--screenshot", [&](const std::string& v) { return !(o.screenshot = v).empty(); }},
        {"--data-dir", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--assets", [&](const std::string& v) { return !(o.assets = v).empty(); }},
        {"--dump-level", [&](const std::string& v) { return !(o.dumpLevel = v).empty(); }},
        {"--level", [&](const std::string& v) { return !(o.level = v).empty(); }},
        {"--replay", [&](const std::string& v) { return !(o.replay = v).empty(); }},
        {"--benchmark", [&](const std::string& v) { return !(o.benchmark = v).empty(); }},
        {"--record-draws", [&](const std::string& v) { return !(o.recordDraws = v).empty(); }},
        {"--promotion-url",
         [&](const std::string& v) {
             // Empty text is accepted here, unlike for the file options: "" means no promotion,
             // while an unset optional leaves the stored setting in force.
             o.promotionUrl = v;
             return true;
         }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Flags are looked up first and use up one argument. --help and --version are no
        // exception: parsing goes on, and a bad option after them is still an error.
        if (auto f = flags.find(arg); f != flags.end()) {
            f->second();
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            error = "unknown option: " + arg;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // The increment uses up the value, so the loop does not read it as an option. The value is
        // taken as it stands: "--level --mute" names a file "--mute". For "--play 9" the message
        // is "bad value for --play: 9", since arg still refers to the option and args[i] is now
        // the value. An option given twice keeps its last value.
        if (!v->second(args[++i])) {
            error = "bad value for " + arg + ": " + args[i];
            return false;
        }
    }
    if (o.verify && o.replay.empty()) {
        error = "--verify needs --replay FILE";
        return false;
    }
    // Both name a recording to play, and a run can follow only one.
    if (!o.replay.empty() && !o.benchmark.empty()) {
        error = "--replay and --benchmark each play a recording: give one of them";
        return false;
    }
    return true;
}

const char* launchUsage() {
    // A raw string literal, so line breaks and spaces print exactly as typed. It lasts as long as
    // the program: the caller must not free it.
    return R"(Usage: velkaro [options]

  (no options)            the game in a window
  --headless              no window, no audio device, fixed time step
  --frames N              stop after N frames
  --seconds S             stop after S seconds of game time
  --screenshot FILE.png   write the last frame as a PNG
  --summary               print one JSON line when the program ends
  --data-dir DIR          where settings and downloads are kept
  --assets DIR            where the game's assets are
  --mute                  no sound
  --fullscreen            start in fullscreen
  --size WxH              window size in pixels (default 960x640)
  --play N                start a run with vehicle N (1 to 7)
  --autopilot             the built-in driver plays the run
  --soak                  replay every ended run; report memory and bad positions
                          in the summary (with --autopilot, for long test runs)
  --seed N                the first run's ground (and the runs after it) from seed N,
                          so a run can be repeated; the menus' colours are not touched
  --replay FILE.vrun      watch a recorded run (in a window, or with --headless), with
                          the HUD and sounds of the run; it banks and stores nothing
  --verify                with --replay: play it headless as fast as possible; exit 1
                          when a figure differs from the recording's, 0 when all agree
  --benchmark FILE.vrun   play a recorded run in a window, vsync and pacing off, as fast
                          as it goes; print frames, seconds, fps and CPU ms per frame
  --skip-intro            start at the main menu, without the logo screens
  --level FILE.svg        play with another level file (F5 reads it again)
  --dump-level FILE.svg   print the bodies and fixtures a level file yields, as JSON, and exit
  --promotion-url HOST/PATH  the promotion configuration's address for this run ("" for none)
  --no-vsync              pace frames with the game's own timer, not the display
  --uncapped              no vsync and no pacing: frames as fast as they go (benchmarks)
  --record-draws FILE     write every frame's drawing calls to FILE (tools/bench --window)
  --version               print the version and exit
  --help                  this text

Controls
  touch or mouse          the four buttons at the bottom: Forward, Brake, Jump, Spin;
                          menus by their buttons
  keyboard                Right or D forward, Left or S brake, Up, W or Space jump,
                          Shift, Q or E spin; arrows and Enter in menus
  gamepad                 right trigger or d-pad right forward, left trigger or
                          d-pad left brake, A jump, B or X spin; d-pad and A in menus
  Escape, gamepad Start   pause or resume the run; back on the other screens
                          (gamepad B too)
  G                       the ghost of the best run shown or hidden (also on the
                          pause panel); "Race your best" on the result screen and
                          the vehicle selection races it on its own ground
  F3                      physics debug view on or off
  F5                      read the --level file again into a new run
  F11                     fullscreen on or off
  F12                     screenshot into the data folder
)";
}
