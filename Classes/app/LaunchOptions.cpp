#include "app/LaunchOptions.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <type_traits>

#include "online/BoardWire.h"
#include "replay/RunRecording.h"
#include "scene/WorldSpecs.h"
#include "vehicles/VehicleSpecs.h"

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

bool parseCount(const std::string& text, long long lo, long long hi, auto& out) {
    long long n = 0;
    if (!parseInt(text, lo, hi, n))
        return false;
    out = static_cast<std::remove_reference_t<decltype(out)>>(n);
    return true;
}

/// An option of the command line: what it is called and what it sets. apply
/// is false for a bad value.
struct Flag {
    const char* name;  // without the two dashes
    char shortName = 0;
    bool takesValue = false;
    bool (*apply)(LaunchOptions&, const std::string& value) = nullptr;
};

// A value that names a file or a folder must not be empty.
template <std::string LaunchOptions::*field>
bool setPath(LaunchOptions& o, const std::string& value) {
    o.*field = value;
    return !value.empty();
}

template <bool LaunchOptions::*field>
bool setSwitch(LaunchOptions& o, const std::string&) {
    o.*field = true;
    return true;
}

const Flag kFlags[] = {
    {.name = "headless", .apply = setSwitch<&LaunchOptions::headless>},
    {.name = "summary", .apply = setSwitch<&LaunchOptions::summary>},
    {.name = "autopilot", .apply = setSwitch<&LaunchOptions::autopilot>},
    {.name = "soak", .apply = setSwitch<&LaunchOptions::soak>},
    {.name = "mute", .apply = setSwitch<&LaunchOptions::mute>},
    {.name = "fullscreen", .apply = setSwitch<&LaunchOptions::fullscreen>},
    {.name = "skip-intro", .apply = setSwitch<&LaunchOptions::skipIntro>},
    {.name = "verify", .apply = setSwitch<&LaunchOptions::verify>},
    {.name = "no-vsync",
     .apply =
         [](LaunchOptions& o, const std::string&) {
             o.vsync = false;
             return true;
         }},
    {.name = "uncapped",
     .apply =
         [](LaunchOptions& o, const std::string&) {
             o.vsync = o.paced = false;
             return true;
         }},
    {.name = "verbose", .shortName = 'v', .apply = setSwitch<&LaunchOptions::verbose>},
    {.name = "quiet", .apply = setSwitch<&LaunchOptions::quiet>},
    {.name = "version", .apply = setSwitch<&LaunchOptions::version>},
    {.name = "help", .shortName = 'h', .apply = setSwitch<&LaunchOptions::help>},
    {.name = "frames",
     .takesValue = true,
     .apply = [](LaunchOptions& o,
                 const std::string& v) { return parseCount(v, 1, 1LL << 40, o.frames); }},
    {.name = "seconds",
     .takesValue = true,
     .apply = [](LaunchOptions& o, const std::string& v) { return parseSeconds(v, o.seconds); }},
    {.name = "size",
     .takesValue = true,
     .apply = [](LaunchOptions& o,
                 const std::string& v) { return o.sizeGiven = parseSize(v, o.width, o.height); }},
    {.name = "play",
     .takesValue = true,
     .apply = [](LaunchOptions& o,
                 const std::string& v) { return parseCount(v, 1, vehicleCount(), o.play); }},
    {.name = "world",
     .takesValue = true,
     .apply = [](LaunchOptions& o,
                 const std::string& v) { return parseCount(v, 1, worldCount(), o.world); }},
    {.name = "upgrades",
     .takesValue = true,
     .apply =
         [](LaunchOptions& o, const std::string& v) {
             return (o.upgrades = parseUpgradeLevels(v)).has_value();
         }},
    {.name = "seed",
     .takesValue = true,
     .apply = [](LaunchOptions& o,
                 const std::string& v) { return o.seeded = parseCount(v, 0, 1LL << 31, o.seed); }},
    {.name = "screenshot", .takesValue = true, .apply = setPath<&LaunchOptions::screenshot>},
    {.name = "data-dir", .takesValue = true, .apply = setPath<&LaunchOptions::dataDir>},
    {.name = "assets", .takesValue = true, .apply = setPath<&LaunchOptions::assets>},
    {.name = "dump-level", .takesValue = true, .apply = setPath<&LaunchOptions::dumpLevel>},
    {.name = "level", .takesValue = true, .apply = setPath<&LaunchOptions::level>},
    {.name = "replay", .takesValue = true, .apply = setPath<&LaunchOptions::replay>},
    {.name = "benchmark", .takesValue = true, .apply = setPath<&LaunchOptions::benchmark>},
    {.name = "record-draws", .takesValue = true, .apply = setPath<&LaunchOptions::recordDraws>},
    // "" is a value here: no promotion download at all.
    {.name = "promotion-url",
     .takesValue = true,
     .apply =
         [](LaunchOptions& o, const std::string& v) {
             o.promotionUrl = v;
             return true;
         }},
    // Checked with its reason after the scan (boardUrlProblem).
    {.name = "board-url",
     .takesValue = true,
     .apply =
         [](LaunchOptions& o, const std::string& v) {
             o.boardUrl = v;
             return true;
         }},
};

// getopt_long reports a long option by its row: above every character.
constexpr int kLongBase = 256;

std::string dashed(const Flag& flag) {
    return std::string("--") + flag.name;
}

const Flag* byValue(int value) {
    if (value >= kLongBase && value < kLongBase + static_cast<int>(std::size(kFlags)))
        return &kFlags[value - kLongBase];
    for (const Flag& flag : kFlags) {
        if (flag.shortName && flag.shortName == value)
            return &flag;
    }
    return nullptr;
}

// What an argument getopt_long did not take says, in one line.
std::string unknownOption(const std::string& arg) {
    const std::string name = arg.substr(0, arg.find('='));
    std::string matches;
    int count = 0;
    for (const Flag& flag : kFlags) {
        if (name.size() > 2 && dashed(flag).starts_with(name)) {
            matches += (count++ ? ", " : "") + dashed(flag);
        }
    }
    if (count > 1)
        return "ambiguous option: " + name + " (" + matches + ")";
    return "unknown option: " + name;
}

// "-headless": getopt_long would read it as -h -e …, so it is named before.
std::string singleDashLongOption(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--")
            break;
        for (const Flag& flag : kFlags) {
            if (flag.takesValue && arg == dashed(flag))
                ++i;  // its value may start with a dash
        }
        if (arg.size() > 2 && arg[0] == '-' && arg[1] != '-') {
            const std::string name = arg.substr(1, arg.find('=') - 1);
            for (const Flag& flag : kFlags) {
                if (name == flag.name)
                    return "unknown option: " + arg + " (did you mean " + dashed(flag) + "?)";
            }
        }
    }
    return {};
}

// Options that mean nothing, or never end, without another one.
std::string missingCompanion(const LaunchOptions& o) {
    if (o.help || o.version || !o.dumpLevel.empty())
        return {};
    if (o.verbose && o.quiet)
        return "--verbose and --quiet: give one of them";
    if (o.verify && o.replay.empty())
        return "--verify needs --replay FILE";
    if (!o.replay.empty() && !o.benchmark.empty())
        return "--replay and --benchmark each play a recording: give one of them";
    const bool recording = !o.replay.empty() || !o.benchmark.empty();
    if (o.autopilot && recording)
        return "--autopilot drives a run of --play N; a recording drives itself";
    if (o.world != 0 && recording)
        return "--world is the world of a run of --play N; a recording plays in its own";
    if (o.world != 0 && o.play == 0)
        return "--world needs --play N: the menus pick the world of their runs";
    if (o.upgrades && recording)
        return "--upgrades fits the runs of --play N; a recording keeps its own";
    if (!runsHeadless(o) || recording)
        return {};
    // Headless nobody works the menu: a run starts only from the command line.
    if (o.autopilot && o.play == 0)
        return "--autopilot needs --play N: headless, no run starts from the menu";
    if (!o.level.empty() && o.play == 0)
        return "--level needs --play N: headless, no run starts from the menu";
    if (o.frames == 0 && o.seconds == 0)
        return "--headless needs --frames N or --seconds S: nothing else ends it";
    return {};
}

// Why --board-url's value is no board's address, "" when it is one.
std::string boardUrlProblem(const LaunchOptions& o) {
    std::string why;
    if (!o.boardUrl || online::boardBase(*o.boardUrl, why))
        return {};
    return "bad value for --board-url: " + escapedControlCharacters(*o.boardUrl) + " (" + why + ")";
}

// "1 City, 2 Desert, …": the worlds --world takes.
std::string worldList() {
    std::string list;
    for (int w = 1; w <= worldCount(); ++w)
        list += (w > 1 ? ", " : "") + std::to_string(w) + " " + worldSpec(w).name;
    return list;
}

// --upgrades' lines of the help, from the upgrade table: a letter and a name
// per kind, in their order, and the top level.
std::string upgradesUsage() {
    std::string letters, names;
    for (const UpgradeSpec& kind : kUpgradeSpecs) {
        std::string name = kind.name;
        if (!letters.empty()) {
            letters += ',';
            names += ", ";
        }
        letters += name[0];
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        names += name;
    }
    std::string first = "  --upgrades " + letters;
    first.resize(std::max<std::size_t>(first.size() + 1, 26), ' ');
    return first + "every run's upgrade levels, 0 to " + std::to_string(kMaxUpgradeLevel) +
           ", over the stored\n"
           "                          ones, for tests and benchmarks (nothing is stored):\n"
           "                          " +
           names;
}

}  // namespace

bool parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& o,
                        std::string& error) {
    error = singleDashLongOption(args);
    if (!error.empty())
        return false;
    std::vector<option> longOptions;
    longOptions.reserve(std::size(kFlags) + 1);
    // A leading ':' makes a missing value ':' rather than '?'.
    std::string shortOptions = ":";
    for (std::size_t i = 0; i < std::size(kFlags); ++i) {
        const Flag& flag = kFlags[i];
        longOptions.push_back({flag.name, flag.takesValue ? required_argument : no_argument,
                               nullptr, kLongBase + static_cast<int>(i)});
        if (flag.shortName)
            shortOptions += std::string(1, flag.shortName) + (flag.takesValue ? ":" : "");
    }
    longOptions.push_back({});
    std::vector<std::string> words{"velkaro"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    opterr = 0;  // the messages are ours, one line each
    optind = 0;  // 0: glibc starts a new scan, so the parser can run again
    for (;;) {
        const int got =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (got == -1)
            break;
        const bool failed = got == '?' || got == ':';
        const Flag* flag = byValue(failed ? optopt : got);
        const std::string shortName{'-', static_cast<char>(optopt)};
        const std::string value = optarg ? optarg : "";
        if (failed && !flag) {
            error = optopt ? "unknown option: " + shortName : unknownOption(argv[optind - 1]);
        } else if (got == ':') {
            error = (optopt >= kLongBase ? dashed(*flag) : shortName) + " needs a value";
        } else if (got == '?') {
            error = dashed(*flag) + " takes no value";
        } else if (!flag->apply(o, value)) {
            error = "bad value for " + dashed(*flag) + ": " + value;
        }
        if (!error.empty())
            return false;
    }
    if (optind < argc) {
        error = std::string("unexpected argument: ") + argv[optind] +
                " (every value follows its option)";
        return false;
    }
    error = boardUrlProblem(o);
    if (error.empty())
        error = missingCompanion(o);
    return error.empty();
}

bool runsHeadless(const LaunchOptions& o) {
    return o.headless || o.verify;
}

RunLimits runLimits(const LaunchOptions& o) {
    RunLimits limits;
    limits.frames = o.frames;
    // Headless frames are a fixed 1/60 s, so a time limit is a frame count. In
    // a window game time stops on the result screen and while paused, so
    // there the limit is real time.
    if (runsHeadless(o)) {
        if (!limits.frames && o.seconds > 0)
            limits.frames = static_cast<std::uint64_t>(std::llround(o.seconds * 60));
    } else {
        limits.wallSeconds = o.seconds;
    }
    return limits;
}

const char* launchUsage() {
    // The range of --play and the worlds come from their tables.
    static const std::string text = std::string(R"(Usage: velkaro [options]

  (no options)            the game in a window
  --headless              no window, no audio device, fixed time step; needs
                          --frames or --seconds (a replay ends by itself)
  --frames N              stop after N frames
  --seconds S             stop after S seconds: of game time headless, of real
                          time from the first frame in a window (game time stops
                          on the result screen and while paused)
  --screenshot FILE.png   write the last frame as a PNG
  --summary               print one JSON line when the program ends
  --data-dir DIR          keep progress, options, downloads and the log in DIR
                          (default: the XDG folders, see man velkaro)
  --assets DIR            where the game's assets are
  --mute                  no sound
  --fullscreen            start in fullscreen
  --size WxH              window size in pixels (default 960x640; shrunk to fit
                          the display)
  --play N                start a run with vehicle N (1 to )") +
                                    std::to_string(vehicleCount()) + R"()
  --world W               with --play: the run's world (default 1, the city):
                          )" + worldList() +
                                    R"(
)" + upgradesUsage() + R"(
  --autopilot             the built-in driver plays the run (in a window also
                          the runs started from the menu; headless with --play)
  --soak                  replay every ended run; report memory and bad positions
                          in the summary (with --autopilot, for long test runs)
  --seed N                the first run's ground (and the runs after it) from seed N,
                          so a run can be repeated; the menus' colours are not touched
  --replay FILE.vrun      watch a recorded run (in a window, or with --headless), with
                          the HUD and sounds of the run; it banks and stores nothing;
                          the summary adds where it was left ("position_s") and the
                          speed; any .vrun plays, a copy from the Replays screen too
  --verify                with --replay: play it headless as fast as possible; exit 1
                          when a figure differs from the recording's, 0 when all agree
  --benchmark FILE.vrun   play a recorded run in a window, vsync and pacing off, as fast
                          as it goes; print frames, seconds, fps and CPU ms per frame
  --skip-intro            start at the main menu, without the logo screens
  --level FILE.svg        play with another level file (F5 reads it again; headless
                          with --play)
  --dump-level FILE.svg   print the bodies and fixtures a level file yields, as JSON, and exit
  --promotion-url HOST/PATH  the promotion configuration's address for this run ("" for none)
  --board-url URL         the world board's address for this run, http:// or https://
                          (over the Options screen's; the board is used only when
                          switched on there)
  --no-vsync              pace frames with the game's own timer, not the display
  --uncapped              no vsync and no pacing: frames as fast as they go (benchmarks)
  --record-draws FILE     write every frame's drawing calls to FILE (tools/bench --window)
  -v, --verbose           the log on the terminal from debug lines up (default:
                          warnings and errors only)
  --quiet                 only errors on the terminal
  --version               print the version and exit
  --help, -h              this text

  A value follows its option (--size 800x600) or is joined to it with =
  (--size=800x600); a long option may be shortened while it stays unique;
  -- ends the options. A bad command line exits with status 2.

Controls (the defaults: the Options screen's Controls page binds others)
  touch or mouse          the four buttons at the bottom: Forward, Brake, Jump, Spin;
                          menus by their buttons
  keyboard                Right or D forward, Left or S brake, Up, W or Space jump,
                          Shift, Q or E spin, P or Backspace pause; arrows, Tab and
                          Enter in menus
  gamepad                 right trigger or d-pad right forward, left trigger or
                          d-pad left brake, A jump, B or X spin, Back pause; d-pad
                          and A in menus
  Escape, gamepad Start   pause or resume the run; back on the other screens
                          (gamepad B too); never rebound
  G                       the ghost of the best run shown or hidden (also on the
                          pause panel); "Race your best" on the result screen and
                          the vehicle selection races it on its own ground
  F3                      physics debug view on or off
  F5                      read the --level file again into a new run
  F11                     fullscreen on or off
  F12                     screenshot into the data folder's screenshots/

Watching a replay (--replay, or the Replays screen from the main menu)
  Space, gamepad A        pause or play on
  . (full stop), X        one step further (held)
  , or Left, Right        5 seconds back, 5 seconds on (gamepad LB, RB, d-pad left,
                          right)
  Up or =, Down or -      faster, slower: 1/4x, 1/2x, 1x, 2x, 4x (d-pad up, down)
  R, gamepad Y            from the start
  touch or mouse          the panel's buttons; a click or a drag on its bar seeks
                          there; the panel shows the time and the speed and hides
                          2 s after the last input
  Replays screen          Enter watches a row, Delete deletes it (asked first),
                          "Save a copy" writes it into replays/exported/
Options (the gear on the main menu and on the pause panel)
  General: music and effects volume (sliders: drag them, or Left and Right),
  window size, fullscreen, vsync, the ghost shown and the frame rate counter.
  Controls: two keys and a gamepad button for each of Forward, Brake, Jump, Spin
  and Pause; pick a slot, press the key or button (Escape cancels), agree to swap
  a key another action has; Defaults restores the table above. Each applies at
  once and is kept in the options file, which Reset leaves alone. --no-vsync and
  --uncapped win over the stored vsync, --size and --fullscreen over the window.
)";
    return text.c_str();
}
