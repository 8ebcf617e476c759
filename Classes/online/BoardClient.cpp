#include "online/BoardClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string_view>
#include <utility>

#include "app/SettingsKeys.h"
#include "engine/base/AtomicFile.h"
#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/resources/DataFolderLock.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SaveReport.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "online/BoardWire.h"
#include "replay/RunRecording.h"

namespace online {

namespace {

using engine::Settings;
namespace keys = settings_keys;

constexpr const char* kQueueFolder = "board-queue/";
constexpr std::string_view kQueuedPrefix = "run-";
constexpr std::string_view kQueuedSuffix = ".vrun";
// Runs kept while the board cannot be reached; older ones give way.
constexpr std::size_t kMaxQueued = 50;
// The board refuses larger recordings.
constexpr std::uintmax_t kMaxRecordingBytes = std::uintmax_t{1} << 20;
constexpr int kFirstRetrySeconds = 5;
constexpr int kLastRetrySeconds = 600;
constexpr int kMaxLimit = 100;
// The board drives a run again before it answers.
constexpr std::chrono::milliseconds kSubmitTimeout{60000};
constexpr std::chrono::milliseconds kFetchTimeout{15000};
constexpr std::uint64_t kRetryKey = 1;

// What the scheduler calls the retry on: a Ref of the client's own.
class RetryTarget : public engine::Ref {};

struct Client {
    // Raised by resetBoardClient: answers of before are dropped.
    std::uint64_t generation = 1;
    Ticket nextTicket = 1;
    std::set<Ticket> live;
    std::optional<std::string> urlOverride;
    // The queued file out on the network, "" when none.
    std::string sending;
    int backoff = kFirstRetrySeconds;
    int retryDelay = 0;
    std::string lastAnswer;
    // The name the board said belongs to another player: nothing is sent
    // under it, the runs wait for another name.
    std::string nameTaken;
    unsigned sequence = 0;
    bool cleaned = false;
    engine::RefPtr<RetryTarget> retry{new RetryTarget()};

    Client() { retry->release(); }
};

Client& client() {
    // Never destroyed: an answer delivered during exit still finds it.
    static Client* c = new Client();
    return *c;
}

std::string queueFolder() {
    return engine::FileUtils::getInstance().getWritablePath() + kQueueFolder;
}

bool isQueuedName(std::string_view name) {
    return name.starts_with(kQueuedPrefix) && name.ends_with(kQueuedSuffix) &&
           name.size() > kQueuedPrefix.size() + kQueuedSuffix.size();
}

// The queued runs' file names, oldest first.
std::vector<std::string> queuedFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(queueFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (isQueuedName(name) && it->is_regular_file(ec))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void removeQueued(const std::string& name) {
    std::error_code ec;
    std::filesystem::remove(queueFolder() + name, ec);
    if (ec)
        engine::log("Board: cannot remove %s%s: %s", kQueueFolder, name.c_str(),
                    ec.message().c_str());
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

bool retryPending() {
    return scheduler()->isScheduled(client().retry.get(), kRetryKey);
}

void sendNext(bool now);

std::string newKey() {
    std::random_device random;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        key += part;
    }
    return key;
}

// The player's key, made and stored the first time a run goes out.
std::string playerKey() {
    Settings& settings = Settings::getInstance();
    std::string key = settings.getStringForKey(keys::kBoardKey);
    if (isBoardKey(key))
        return key;
    if (!key.empty())
        engine::log("Board: the stored player key is not one; a new one is made");
    key = newKey();
    settings.setStringForKey(keys::kBoardKey, key);
    settings.flush();
    return key;
}

// Whole seconds of a Retry-After header (its date form is not used by the board).
int retryAfterSeconds(const engine::HttpResponse& response) {
    const std::string text = response.getHeader("Retry-After");
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(text);
}

void scheduleRetry(int delay) {
    Client& c = client();
    c.retryDelay = delay;
    scheduler()->schedule(
        c.retry.get(), kRetryKey, [](float) { sendNext(true); }, 0, 0, static_cast<float>(delay),
        false);
}

void onRunAnswer(std::uint64_t generation, const std::string& name, const std::string& player,
                 const engine::HttpResponse& response) {
    Client& c = client();
    if (generation != c.generation)
        return;
    c.sending.clear();
    const auto& data = response.getResponseData();
    const RunAnswer answer =
        readRunAnswer(response.getResponseCode(), std::string_view(data.data(), data.size()),
                      response.getErrorBuffer());
    c.lastAnswer = answer.text;
    switch (answer.verdict) {
        case RunAnswer::Verdict::Stored:
            engine::log("Board: run sent: %s", answer.text.c_str());
            removeQueued(name);
            c.backoff = kFirstRetrySeconds;
            sendNext(false);
            return;
        case RunAnswer::Verdict::Refused:
            engine::log("Board: run refused and dropped: %s", answer.text.c_str());
            removeQueued(name);
            sendNext(false);
            return;
        case RunAnswer::Verdict::NameTaken:
            engine::log("Board: run kept until the name changes: %s", answer.text.c_str());
            c.nameTaken = player;
            return;
        case RunAnswer::Verdict::TryLater: {
            const int delay =
                std::max(c.backoff, std::min(retryAfterSeconds(response), kLastRetrySeconds));
            engine::log("Board: run kept, sent again in %d s: %s", delay, answer.text.c_str());
            c.backoff = std::min(c.backoff * 2, kLastRetrySeconds);
            scheduleRetry(delay);
            return;
        }
    }
}

// The oldest queued run's bytes; a file that cannot be one is dropped.
std::optional<std::string> readQueued(const std::string& name) {
    const std::string path = queueFolder() + name;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || size == 0 || size > kMaxRecordingBytes || !in) {
        engine::log("Board: %s%s is no run to send; dropped", kQueueFolder, name.c_str());
        removeQueued(name);
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sends the oldest queued run when the board is on, has a name and no run is
// out; now: also when a retry is waited for. The queue of a data folder
// another game holds is that game's to send.
void sendNext(bool now) {
    Client& c = client();
    if (!c.sending.empty() || !boardEnabled() ||
        engine::DataFolderLock::getInstance().refuses(queueFolder()))
        return;
    if (retryPending()) {
        if (!now)
            return;
        scheduler()->unschedule(c.retry.get(), kRetryKey);
    }
    const auto name = boardPlayerName(Settings::getInstance().getStringForKey(keys::kBoardName));
    if (!name || *name == c.nameTaken)
        return;
    if (!c.cleaned) {
        c.cleaned = true;
        engine::removeLeftTemporaries(queueFolder(), isQueuedName);
    }
    std::optional<std::string> bytes;
    std::string file;
    for (const std::string& queued : queuedFiles()) {
        if ((bytes = readQueued(queued))) {
            file = queued;
            break;
        }
    }
    if (!bytes)
        return;
    std::string error;
    const auto base = boardBase(boardUrl(), error);
    const std::vector<std::uint8_t> recording(bytes->begin(), bytes->end());
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(*base + kRunsPath);
    request->setRequestType(engine::HttpRequest::Type::Post);
    request->setRequestData(submissionBody(*name, playerKey(), recording));
    request->setTimeout(kSubmitTimeout);
    request->setResponseCallback([generation = c.generation, file, player = *name](
                                     engine::HttpClient*, engine::HttpResponse* response) {
        onRunAnswer(generation, file, player, *response);
    });
    c.sending = file;
    engine::HttpClient::getInstance()->send(request);
}

// Tells done a failed answer in a later frame, unless its ticket is cancelled.
template <class Answer>
void failLater(Ticket ticket, std::string error, std::function<void(const Answer&)> done) {
    engine::EngineContext::current().mainThread->post([generation = client().generation, ticket,
                                                       error = std::move(error),
                                                       done = std::move(done)] {
        if (generation != client().generation || client().live.erase(ticket) == 0)
            return;
        Answer answer;
        answer.error = error;
        done(answer);
    });
}

// A GET of the board at path: done gets read(status, body, transport error)
// in a later frame, unless its ticket is cancelled first.
template <class Answer, class Read>
Ticket fetch(const std::optional<std::string>& path, const char* badPath,
             std::function<void(const Answer&)> done, Read read) {
    Client& c = client();
    const Ticket ticket = c.nextTicket++;
    c.live.insert(ticket);
    std::string error;
    const auto base = boardEnabled() ? boardBase(boardUrl(), error) : std::nullopt;
    if (!base || !path) {
        failLater(ticket,
                  !path                    ? badPath
                  : !base && error.empty() ? "the world board is off"
                                           : error,
                  std::move(done));
        return ticket;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(*base + *path);
    request->setTimeout(kFetchTimeout);
    request->setResponseCallback([generation = c.generation, ticket, done = std::move(done), read](
                                     engine::HttpClient*, engine::HttpResponse* response) {
        if (generation != client().generation || client().live.erase(ticket) == 0)
            return;
        const auto& data = response->getResponseData();
        done(read(response->getResponseCode(), std::string_view(data.data(), data.size()),
                  std::string_view(response->getErrorBuffer())));
    });
    engine::HttpClient::getInstance()->send(request);
    return ticket;
}

}  // namespace

std::string boardUrl() {
    const Client& c = client();
    return c.urlOverride ? *c.urlOverride
                         : Settings::getInstance().getStringForKey(keys::kBoardUrl);
}

void overrideBoardUrl(std::optional<std::string> url) {
    client().urlOverride = std::move(url);
}

bool boardAddressKnown() {
    std::string error;
    return boardBase(boardUrl(), error).has_value();
}

bool boardEnabled() {
    return Settings::getInstance().getIntegerForKey(keys::kBoardOnline) == 1 && boardAddressKnown();
}

Ticket fetchBoard(int vehicle, int world, int limit, std::function<void(const BoardAnswer&)> done) {
    const std::string you = Settings::getInstance().getStringForKey(keys::kBoardName);
    return fetch<BoardAnswer>(
        std::optional(boardPath(vehicle, world, std::clamp(limit, 1, kMaxLimit))), "",
        std::move(done), [you](long status, std::string_view body, std::string_view transport) {
            if (status == 0) {
                BoardAnswer answer;
                answer.error = errorLine(0, body, transport);
                return answer;
            }
            return readBoardAnswer(status, body, you);
        });
}

Ticket fetchRecording(const std::string& id, std::function<void(const RecordingAnswer&)> done) {
    return fetch<RecordingAnswer>(
        recordingPath(id), "no run of the board has that id", std::move(done),
        [](long status, std::string_view body, std::string_view transport) {
            RecordingAnswer answer;
            if (status != 200) {
                answer.error = errorLine(status, body, transport);
                return answer;
            }
            RunRecording recording;
            std::string error;
            if (!decodeRecording(body, recording, error)) {
                answer.error = "the board sent a recording that cannot be read: " + error;
                return answer;
            }
            answer.bytes.assign(body.begin(), body.end());
            answer.ok = true;
            return answer;
        });
}

void cancel(Ticket ticket) {
    client().live.erase(ticket);
}

void submitRun(const std::vector<std::uint8_t>& recording) {
    Client& c = client();
    const std::string folder = queueFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    char name[48];
    std::snprintf(name, sizeof name, "run-%016lld-%04u.vrun", static_cast<long long>(now),
                  c.sequence++ % 10000);
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(recording.data()), recording.size());
    if (!engine::saveProgressFile(folder + name, bytes, &error)) {
        engine::log("Board: the run cannot be queued: %s", error.c_str());
        return;
    }
    const std::vector<std::string> queued = queuedFiles();
    std::size_t left = queued.size();
    for (auto it = queued.begin(); left > kMaxQueued && it != queued.end(); ++it) {
        if (*it == c.sending)
            continue;
        engine::log("Board: more than %zu runs wait for the board; the oldest, %s, is dropped",
                    kMaxQueued, it->c_str());
        removeQueued(*it);
        --left;
    }
    sendNext(false);
}

void flushQueue() {
    sendNext(true);
}

bool setBoardName(std::string_view name, std::string* error) {
    const auto kept = boardPlayerName(name, error);
    if (!kept)
        return false;
    Settings::getInstance().setStringForKey(keys::kBoardName, *kept);
    Settings::getInstance().flush();
    flushQueue();
    return true;
}

void setBoardOnline(bool online) {
    Settings::getInstance().setIntegerForKey(keys::kBoardOnline, online ? 1 : 0);
    Settings::getInstance().flush();
    if (online)
        flushQueue();
}

QueueState queueState() {
    const Client& c = client();
    QueueState state;
    state.waiting = queuedFiles().size();
    state.sending = !c.sending.empty();
    state.retryPending = retryPending();
    state.retryDelay = c.retryDelay;
    state.lastAnswer = c.lastAnswer;
    state.nameTaken = !c.nameTaken.empty() &&
                      c.nameTaken == Settings::getInstance().getStringForKey(keys::kBoardName);
    return state;
}

void resetBoardClient() {
    Client& c = client();
    ++c.generation;
    c.live.clear();
    c.sending.clear();
    c.urlOverride.reset();
    c.backoff = kFirstRetrySeconds;
    c.retryDelay = 0;
    c.lastAnswer.clear();
    c.nameTaken.clear();
    c.cleaned = false;
    scheduler()->unschedule(c.retry.get(), kRetryKey);
}

}  // namespace online
