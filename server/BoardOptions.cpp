#include "BoardOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace board {

namespace {

template <typename T>
bool number(const std::string& text, T least, T most, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < least || v > most)
        return false;
    out = v;
    return true;
}

}  // namespace

bool parseBoardOptions(const std::vector<std::string>& args, BoardOptions& o, std::string& error) {
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> valued = {
        {"--host", [&](const std::string& v) { return !(o.host = v).empty(); }},
        {"--port", [&](const std::string& v) { return number(v, 0, 65535, o.port); }},
        {"--db", [&](const std::string& v) { return !(o.db = v).empty(); }},
        {"--workers",
         [&](const std::string& v) { return number<std::size_t>(v, 1, 1024, o.workers); }},
        {"--queue",
         [&](const std::string& v) { return number<std::size_t>(v, 1, 100000, o.queue); }},
        {"--max-minutes", [&](const std::string& v) { return number(v, 1, 60, o.maxMinutes); }},
        {"--verify-seconds",
         [&](const std::string& v) { return number(v, 1, 3600, o.verifySeconds); }},
        {"--rate-address",
         [&](const std::string& v) { return number(v, 0.0, 1e6, o.limits.submissionsPerAddress); }},
        {"--rate-key",
         [&](const std::string& v) { return number(v, 0.0, 1e6, o.limits.submissionsPerKey); }},
        {"--rate-reads",
         [&](const std::string& v) { return number(v, 0.0, 1e6, o.limits.readsPerAddress); }},
        {"--connections",
         [&](const std::string& v) {
             return number<std::size_t>(v, 1, 10000, o.limits.connectionThreads);
         }},
        {"--assets", [&](const std::string& v) { return !(o.assets = v).empty(); }},
        {"--data-dir", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
    };
    const std::map<std::string, bool*> flags = {{"--help", &o.help},
                                                {"--version", &o.version},
                                                {"--behind-proxy", &o.limits.behindProxy},
                                                {"--verifier-logs", &o.verifierLogs},
                                                {"--verifier", &o.verifier}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        std::string value;
        bool hasValue = false;
        if (const std::size_t eq = word.find('=');
            word.starts_with("--") && eq != std::string::npos) {
            value = word.substr(eq + 1);
            word = word.substr(0, eq);
            hasValue = true;
        }
        if (const auto flag = flags.find(word); flag != flags.end()) {
            if (hasValue) {
                error = word + " takes no value";
                return false;
            }
            *flag->second = true;
            continue;
        }
        const auto option = valued.find(word);
        if (option == valued.end()) {
            error = "unknown option " + word;
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = word + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (!option->second(value)) {
            error = "bad value for " + word;
            error += ": " + value;
            return false;
        }
    }
    return true;
}

const char* boardUsage() {
    return R"(velkaro-board: the Velkaro world board; it drives every run it is sent again
with the game's own simulation and keeps only the figures it computed.

velkaro-board [--host ADDR] [--port P] [--db FILE | --db postgresql://...]
  --host ADDR           address to listen on (default 127.0.0.1; a reverse
                        proxy in front serves TLS)
  --port P              port to listen on (default 8650; 0: any free port)
  --db FILE             SQLite database file (default velkaro-board.sqlite)
  --db postgresql://... a PostgreSQL database, for several servers behind a
                        load balancer
  --workers N           verifier processes (default: one per processor)
  --queue N             runs waiting for a verifier before 503 (default 4 per worker)
  --max-minutes M       longest run taken, in minutes of game time (default 20)
  --verify-seconds S    longest a verification may take (default 30)
  --rate-address N      submissions a minute per address (default 30; 0: no limit)
  --rate-key N          submissions a minute per player key (default 10; 0: no limit)
  --rate-reads N        board and recording requests a minute per address
                        (default 600; 0: no limit)
  --connections N       connections served at once (default 64)
  --behind-proxy        the client's address is the last of X-Forwarded-For
  --assets DIR          the game's assets (default: found as the game finds them)
  --verifier-logs       the verifier processes' own log lines on standard error
  --help, --version

API (JSON over HTTP):
  POST /api/v1/runs                     {"name", "key", "recording"} -> figures and rank
  GET  /api/v1/boards/VEHICLE?world=W&limit=N
  GET  /api/v1/runs/ID/recording        the .vrun file, to race it as a ghost
  GET  /api/v1/health

--verifier is the server's own verifier process, started by it.
)";
}

}  // namespace board
