/*
 * Gives each frame to at most one step: Tick notes the dialog being shown, then asks the steps in
 * list order and lets the first one that wants the frame act. A step's place in the list is thus
 * its priority. When the turn passes on, the step that had it is told through Yield. The
 * PlayContext helpers let steps look up buttons by path, from a list read once per context.
 */
#include "app/autoplay/AutoplayPolicy.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiDump.h"

namespace sky {

const std::vector<std::string>& PlayContext::Buttons() {
    // A flag of its own, so that a screen without buttons is not read again on every call.
    if (!buttonsRead_) {
        buttonsRead_ = true;
        for (const auto& b : UiButtonsDumpSection(world)) buttons_.push_back(b.get<std::string>());
    }
    return buttons_;
}

std::vector<std::string> PlayContext::DialogButtons() {
    std::vector<std::string> out;
    if (dialogPath.empty()) return out;
    // The slash keeps out siblings whose names merely start alike: "UI/Shop/" matches
    // "UI/Shop/Close" but not "UI/Shop2/Close".
    const std::string prefix = dialogPath + "/";
    for (const std::string& b : Buttons())
        if (b.compare(0, prefix.size(), prefix) == 0) out.push_back(b);
    return out;
}

bool PlayContext::Listed(const std::string& path) {
    if (path.empty()) return false;
    for (const std::string& b : Buttons())
        if (b == path) return true;
    return false;
}

bool PlayContext::Shown(const GameObject* g) { return g && g->activeInHierarchy() && IsOnScreen(*g); }

AutoplayPolicy::AutoplayPolicy() = default;
AutoplayPolicy::~AutoplayPolicy() = default;

void AutoplayPolicy::Add(std::unique_ptr<PolicyStep> step) { steps_.push_back(std::move(step)); }

void AutoplayPolicy::InsertBefore(const std::string& name, std::unique_ptr<PolicyStep> step) {
    for (auto it = steps_.begin(); it != steps_.end(); ++it)
        if ((*it)->name() == name) {
            // Inserting invalidates the iterator, so the loop must end here.
            steps_.insert(it, std::move(step));
            return;
        }
    steps_.push_back(std::move(step));
}

PolicyStep* AutoplayPolicy::Find(const std::string& name) const {
    for (const auto& s : steps_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<std::string> AutoplayPolicy::stepNames() const {
    std::vector<std::string> out;
    for (const auto& s : steps_) out.emplace_back(s->name());
    return out;
}

void AutoplayPolicy::Tick(PlayContext& c) {
    if (UISystem* ui = c.world.GetSystem<UISystem>()) {
        c.dialog = ui->shownModal();
        c.dialogPath = c.dialog ? c.dialog->gameObject().Path() : std::string();
    }
    for (const auto& s : steps_) {
        if (!s->Wants(c)) continue;
        // The old step yields before the new one acts, so its input can be let go first. A step
        // that keeps its turn gets no Yield.
        if (last_ && last_ != s.get()) last_->Yield(c);
        last_ = s.get();
        active_ = s->name();
        s->Act(c);
        return;
    }
    if (last_) last_->Yield(c);
    last_ = nullptr;
    active_.clear();
}

void AutoplayPolicy::OnRelaunch() {
    for (const auto& s : steps_) s->OnRelaunch();
    // No Yield here: the turn being forgotten belonged to the world before the relaunch.
    last_ = nullptr;
    active_.clear();
}

}  // namespace sky
