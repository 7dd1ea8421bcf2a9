/*
 * Builds the developer window afresh on each Draw and keeps two things in between: the picked
 * object and a log tail. Pass timings come first, then the tree beside the values, then the log.
 * The tree must run before the values, because DrawNode sets selected_ and DrawSelected reads it,
 * so a click shows in the same frame. The sink collects lines from construction to destruction,
 * whether or not the window is open.
 */
#include "app/UiInspector.h"

#include <imgui.h>

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {
namespace {

constexpr size_t kTailLines = 200;

class TableVisitor : public PropertyVisitor {
public:
    void Property(std::string_view name, const std::string& value) override {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(name.data(), name.data() + name.size());
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(value.c_str());
    }
};

}  // namespace

UiInspector::UiInspector() { Log::AddSink(&sink_); }

// The log was given the sink's address, so it must let go before sink_ is destroyed; this body
// runs ahead of the members' destructors.
UiInspector::~UiInspector() { Log::RemoveSink(&sink_); }

// Trims after each append: the 201st line pushes out the oldest, which bounds memory while the
// window is closed.
void UiInspector::TailSink::Write(LogLevel level, std::string_view line) {
    lines.push_back(std::string(LogLevelName(level)) + ": " + std::string(line));
    while (lines.size() > kTailLines) lines.pop_front();
}

void UiInspector::DrawNode(GameObject& obj) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // ImGui reports a leaf as open, so a childless node still reaches the TreePop below.
    if (obj.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.Get() == &obj) flags |= ImGuiTreeNodeFlags_Selected;
    if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the node's id, so objects with equal names fold separately.
    const bool open = ImGui::TreeNodeEx(static_cast<void*>(&obj), flags, "%s", obj.name.c_str());
    if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
    // Asks about the last item drawn, so it must come before the children. A click on the arrow
    // folds the node without selecting it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = Ref<GameObject>(&obj);
    if (!open) return;
    for (GameObject* child : obj.children())
        if (child) DrawNode(*child);
    ImGui::TreePop();
}

void UiInspector::DrawSelected() {
    GameObject* obj = selected_.Get();
    if (!obj) {
        ImGui::TextDisabled("Select an object in the tree.");
        return;
    }
    ImGui::TextUnformatted(obj->Path().c_str());
    ImGui::Text("active: %s (self %s)   tag: %s   layer: %d", obj->activeInHierarchy() ? "yes" : "no",
                obj->activeSelf() ? "yes" : "no", obj->tag.empty() ? "-" : obj->tag.c_str(), obj->layer.get());
    const Transform& t = obj->transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen) &&
        ImGui::BeginTable("transform", 2, ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_RowBg)) {
        TableVisitor visitor;
        visitor("position", t.position());
        visitor("localPosition", t.localPosition());
        visitor("localEulerAngles", t.localEulerAngles());
        visitor("localScale", t.localScale());
        ImGui::EndTable();
    }
    int index = 0;
    for (const auto& c : obj->components()) {
        if (!c) continue;
        // Without this, two components of one type would share header and table ids. Null entries
        // are skipped before the push, which keeps it paired with PopID.
        ImGui::PushID(index++);
        std::string header(c->TypeName());
        if (!c->enabled()) header += " (disabled)";
        if (ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen) &&
            ImGui::BeginTable("values", 2, ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_RowBg)) {
            TableVisitor visitor;
            visitor("enabled", c->enabled());
            c->Inspect(visitor);
            ImGui::EndTable();
        }
        ImGui::PopID();
    }
}

void UiInspector::DrawPasses(const World& world) {
    const FrameTimings& t = world.frameTimings;
    if (!ImGui::CollapsingHeader("Frame passes", ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (!ImGui::BeginTable("passes", 3, ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_RowBg)) return;
    ImGui::TableSetupColumn("pass");
    ImGui::TableSetupColumn("last, us");
    ImGui::TableSetupColumn("average, us");
    ImGui::TableHeadersRow();
    auto row = [](const char* name, double last, double average) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(name);
        ImGui::TableSetColumnIndex(1);
        ImGui::Text("%.1f", last * 1e6);
        ImGui::TableSetColumnIndex(2);
        ImGui::Text("%.1f", average * 1e6);
    };
    for (size_t i = 0; i < kFramePassCount; ++i) {
        const auto pass = static_cast<FramePass>(i);
        row(FramePassName(pass), t.lastSeconds(pass), t.averageSeconds(pass));
    }
    row("frame", t.lastTotalSeconds(), t.averageTotalSeconds());
    ImGui::EndTable();
}

void UiInspector::Draw(World& world, bool& open) {
    // Over the top right of the screen, clear of the counters, within a 1280 x 720 window.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // At 1280 x 720 this gives 640 x 520 at x = 620, leaving 20 points on the right. At 600 wide
    // the width shrinks to 560 and x stops at 20.
    ImGui::SetNextWindowSize(ImVec2(std::min(640.0f, display.x - 40), std::min(520.0f, display.y - 40)),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(std::max(20.0f, display.x - 660), 20), ImGuiCond_FirstUseEver);
    // Unlike a table, a window needs its End even when Begin returns false.
    if (!ImGui::Begin("Inspector", &open)) {
        ImGui::End();
        return;
    }
    DrawPasses(world);
    // Measured after DrawPasses, so it is 60% of the height the timings left: of 400 points the
    // upper panes get 240.
    const float half = ImGui::GetContentRegionAvail().y * 0.6f;
    ImGui::BeginChild("tree", ImVec2(ImGui::GetContentRegionAvail().x * 0.4f, half), true);
    for (GameObject* root : world.roots())
        if (root) DrawNode(*root);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("components", ImVec2(0, half), true);
    DrawSelected();
    ImGui::EndChild();
    ImGui::BeginChild("log", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& line : sink_.lines) ImGui::TextUnformatted(line.c_str());
    // Follows new lines only while the view is already at the bottom, so a reader who has scrolled
    // up stays put.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace sky
