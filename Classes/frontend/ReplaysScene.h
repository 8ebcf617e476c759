#pragma once

// The recordings kept in the data folder (StoredReplays): each row shows the
// vehicle, the distance, the spins, the total and the date, newest first, six
// to a page. Enter (or a tap) on a row watches it, the watched run's Home or
// Back comes back here; "Save a copy" writes it into "replays/exported/" and shows
// where; Delete (the key, or the row's button) removes it after a question.

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "replay/StoredReplays.h"

namespace engine {
class LabelBMFont;
class MenuFocus;
class MenuItem;
}  // namespace engine

class ReplaysScene : public engine::Layer {
  public:
    static constexpr std::size_t kRowsPerPage = 6;

    /// The list's first page.
    static engine::Scene* scene();
    /// The list at page (from 0; a page past the end shows the last), with a
    /// line of news at the bottom.
    static engine::Scene* sceneAt(std::size_t page, const std::string& news);
    bool init() override { return initAt(0, ""); }
    bool initAt(std::size_t page, const std::string& news);
    const char* className() const override { return "ReplaysScene"; }

    /// Watches the replay of row i of the list; one that cannot be read or
    /// played here says why on the bottom line.
    void watch(std::size_t i);
    /// Saves a copy of row i and shows its path.
    void saveCopy(std::size_t i);
    /// Asks, then deletes row i and shows the list again.
    void askToDelete(std::size_t i);
    void turnPage(int step);

    bool keyPressed(engine::Key key, bool repeat) override;

    const std::vector<StoredReplay>& replays() const { return replays_; }
    std::size_t page() const { return page_; }
    /// The bottom line.
    engine::LabelBMFont* newsLabel() const { return news_; }
    /// The row items of the page shown, in order.
    const std::vector<engine::MenuItem*>& rowItems() const { return rowItems_; }

  private:
    void addRows();
    void tell(const std::string& news);
    /// The list row of a focused item of the page, or the number of rows.
    std::size_t rowOf(const engine::MenuItem* item) const;
    /// Pages of kRowsPerPage rows; one when there are no replays.
    std::size_t pageCount() const;

    std::vector<StoredReplay> replays_;
    std::size_t page_ = 0;
    engine::Menu* menu_ = nullptr;
    engine::MenuFocus* focus_ = nullptr;
    engine::LabelBMFont* news_ = nullptr;
    engine::LayerGradient* background_ = nullptr;
    std::vector<engine::MenuItem*> rowItems_;
    /// Every item of a row (the row, Copy, Delete) by list row.
    std::vector<std::pair<const engine::MenuItem*, std::size_t>> itemRows_;
};
