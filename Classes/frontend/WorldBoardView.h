#pragma once

// The world board of the vehicle and world last played, as the Rankings
// screen shows it beside the local board: the first entries with rank, name,
// points, distance, spins and the upgrade levels they were driven with (when
// not all 0), the player's own marked "you", and "Race the leader", which
// downloads the first entry's run and races its ghost. Everything comes from
// the board client in later frames; leaving the screen cancels what is asked.

#include <string>
#include <vector>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "online/BoardClient.h"

class WorldBoardView : public engine::Node {
  public:
    /// Entries asked for and shown.
    static constexpr int kShownEntries = 7;
    static constexpr const char* kLoading = "Loading…";
    static constexpr const char* kOff = "Online board is off";
    static constexpr const char* kEmpty = "No runs on the world board yet";

    /// Autoreleased; the board is asked for when it first enters.
    static WorldBoardView* create();
    bool init() override;
    const char* className() const override { return "WorldBoardView"; }
    void onEnter() override;
    void onExit() override;

    int vehicle() const { return vehicle_; }
    int world() const { return world_; }
    /// The line shown instead of or under the entries: loading, off, an error.
    const std::string& status() const { return status_->getString(); }
    /// The entries shown, best first.
    const std::vector<online::BoardEntry>& entries() const { return entries_; }
    /// The row of entry i as shown, its columns joined by " | ".
    std::string rowText(std::size_t i) const;
    /// "Race the leader", visible once there is a leader to race.
    engine::MenuItem* raceItem() const { return race_; }
    engine::Menu* menu() const { return menu_; }

    /// Downloads the leader's run and starts the race on its ground.
    void raceTheLeader();

  private:
    void fetch();
    void showBoard(const online::BoardAnswer& answer);
    void showRow(std::size_t i, float y);
    void raceRecording(const online::RecordingAnswer& answer);
    void setStatus(const std::string& text);

    int vehicle_ = 1;
    int world_ = 1;
    bool asked_ = false;
    online::Ticket boardTicket_ = 0;
    online::Ticket recordingTicket_ = 0;
    std::vector<online::BoardEntry> entries_;
    engine::LabelBMFont* status_ = nullptr;
    engine::Node* rowsNode_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItem* race_ = nullptr;
};
