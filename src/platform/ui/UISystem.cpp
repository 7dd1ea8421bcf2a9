/*
 * Keeps the set of live canvases and open dialogs and runs one depth-first walk over them that
 * serves both drawing and hit testing. The walk visits layers in draw order and passes each node
 * its frame, clip, group state and sort order, so the draw list and Raycast agree on what is on
 * top. Once a frame, OnFrameStart turns touches or the mouse into samples, and Process feeds each
 * one through Press, Move and Release, which call the handlers found upwards from the hit object.
 * Objects are held through Ref and read again after handler calls, since a handler may destroy
 * them. The layer lists are mutable scratch refilled by each full walk, so a visitor must not
 * start another walk.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontMaterial.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace sky {

namespace {

// The first object from `from` upwards with an active, enabled component implementing I.
template <class I>
GameObject* HandlerObject(GameObject* from) {
    // The starting object counts too, so a hit on a button's label climbs to the button, while a
    // hit on the button itself stops at once. A null start gives null.
    for (GameObject* g = from; g; g = g->parent())
        for (const auto& c : g->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return g;
    return nullptr;
}

// Calls f on every active, enabled component of obj implementing I. Handlers may
// switch others off or destroy things, so each is checked again just before its call.
template <class I, class F>
void Send(GameObject* obj, F&& f) {
    if (!obj) return;
    // The targets are gathered before the first call because a handler may add or remove
    // components, which would upset a loop running over the live list.
    std::vector<Ref<Component>> targets;
    for (const auto& c : obj->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (c && c->isActiveAndEnabled()) f(*dynamic_cast<I*>(c));
    }
}

// Sibling indices from the root down, the root's place among the world's roots first.
std::vector<int> HierarchyKey(const World& w, GameObject* g) {
    // A canvas that is the third child of the second root gets {1, 2}. Vectors compare element by
    // element and a prefix sorts first, so parents come before their children and the order
    // matches a depth-first walk.
    std::vector<int> key;
    for (GameObject* o = g; o; o = o->parent()) {
        if (o->parent()) {
            key.push_back(o->SiblingIndex());
        } else {
            const auto& roots = w.roots();
            key.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
        }
    }
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

UISystem::UISystem() : defaultFont_(std::make_shared<FontMaterial>()) {}
UISystem::~UISystem() = default;

void UISystem::SetScreenSize(Vec2 pixels) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected along with
    // zero and negative sizes.
    if (!(pixels.x > 0 && pixels.y > 0)) {
        Log::Warning("UISystem: размер экрана " + text::Shortest(pixels.x) + "x" + text::Shortest(pixels.y) +
                     " пропущен, остаётся " + text::Shortest(screenSize_.x) + "x" + text::Shortest(screenSize_.y));
        return;
    }
    screenSize_ = pixels;
}

void UISystem::SetSafeAreaInsets(const UIInsets& insets) {
    // NaN already fails the >= tests. The sum catches infinity, and since no term is negative, two
    // infinities cannot cancel out.
    const bool valid = insets.left >= 0 && insets.right >= 0 && insets.bottom >= 0 && insets.top >= 0 &&
                       std::isfinite(insets.left + insets.right + insets.bottom + insets.top);
    if (!valid) {
        Log::Warning("UISystem: отступы безопасной зоны " + text::Shortest(insets.left) + ", " +
                     text::Shortest(insets.right) + ", " + text::Shortest(insets.bottom) + ", " +
                     text::Shortest(insets.top) + " пропущены");
        return;
    }
    safeInsets_ = insets;
}

// Computed on each call from the two stored values, so it follows either setter with nothing to
// refresh.
UIRect UISystem::safeArea() const { return safeInsets_.Inside(UIRect(0, 0, screenSize_.x, screenSize_.y)); }

void UISystem::WarnOnce(const std::string& line) {
    // insert reports true only for a line not yet in the set. The whole text is the key, so a
    // message with a changing number in it would be logged for each new value and stay in the set.
    if (warned_.insert(line).second) Log::Warning(line);
}

// ---------------------------------------------------------------- canvases

void UISystem::RegisterCanvas(Canvas* c) {
    // Registering twice is harmless: a second entry would make a nested sorted canvas appear as
    // two layers.
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
}

void UISystem::UnregisterCanvas(Canvas* c) {
    // Entries whose canvas has already been destroyed are swept out in the same pass.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& r) { return !r || r.Get() == c; }),
                    canvases_.end());
}

const std::vector<Canvas*>& UISystem::canvasesInOrder() const {
    // Sorting needs hierarchy positions, so it only runs when the set or a sort order changed.
    std::vector<std::pair<Canvas*, int>>& input = orderScratch_;
    // The scratch vector is a member so that the check made on every walk reuses its memory
    // instead of allocating.
    input.clear();
    for (const auto& r : canvases_) {
        Canvas* c = r.Get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas() && !c->isWorldSpace())
            input.emplace_back(c, c->sortOrder);
    }
    if (input == orderInput_) return order_;
    orderInput_ = input;
    std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> keyed;
    // Sort order is compared first and hierarchy second. Canvases with (0, {2}), (0, {0, 5}) and
    // (-1, {3}) come out as {3}, {0, 5}, {2}.
    for (auto& [c, order] : input) keyed.push_back({{order, HierarchyKey(*world, &c->gameObject())}, c});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    order_.clear();
    for (auto& k : keyed) order_.push_back(k.second);
    return order_;
}

// ---------------------------------------------------------------- dialogs

void UISystem::OpenModal(ModalPanel* panel) {
    if (!panel || panel->isOpen()) return;
    // The counter is raised before use, so the first panel gets 1 and zero stays free as the value
    // CloseModal writes for a closed panel.
    panel->openSequence_ = ++modalSequence_;
    modals_.emplace_back(panel);
}

void UISystem::CloseModal(ModalPanel* panel) {
    if (!panel) return;
    panel->openSequence_ = 0;
    modals_.erase(std::remove_if(modals_.begin(), modals_.end(),
                                 [&](const Ref<ModalPanel>& r) { return !r || r.Get() == panel; }),
                  modals_.end());
}

ModalPanel* UISystem::shownModal() const {
    // With priorities 0, 5, 5 opened in that order, the second is shown. Once it closes the third
    // takes over, and the first appears last.
    ModalPanel* best = nullptr;
    for (const auto& r : modals_) {
        ModalPanel* m = r.Get();
        if (!m || !m->isOpen()) continue;
        // Higher priority wins; at equal priority the earlier opening keeps the screen.
        if (!best || m->priority > best->priority ||
            (m->priority == best->priority && m->openSequence() < best->openSequence()))
            best = m;
    }
    return best;
}

std::vector<ModalPanel*> UISystem::openModals() const {
    std::vector<ModalPanel*> out;
    for (const auto& r : modals_)
        if (ModalPanel* m = r.Get(); m && m->isOpen()) out.push_back(m);
    return out;
}

void UISystem::ReleasePointersOnHiddenModals() {
    ModalPanel* shown = shownModal();
    // Only a change of the shown dialog can hide a held press, so the parent climbs below are
    // skipped on ordinary frames.
    if (shown == lastShown_.Get()) return;
    lastShown_ = shown;
    // A press held on a dialog that just went into the queue ends without a click.
    for (Pointer& p : pointers_) {
        if (!p.pressed) continue;
        bool hidden = false;
        // The drag target is checked as well as the press target, because the two may be different
        // objects or only one of them may exist.
        for (GameObject* g : {p.pressObject.Get(), p.dragObject.Get()})
            for (; g && !hidden; g = g->parent())
                if (auto* m = g->GetComponent<ModalPanel>(); m && m->enabled() && m->isSuppressed()) hidden = true;
        if (!hidden) continue;
        // A made-up sample: no movement, up and canceled. Release then sends the pointer-up and
        // any end of drag but no click, and the pointer stays idle until its next down.
        Sample gone{p.id, p.position, Vec2(0), false, true, true};
        PointerEvent e = MakeEvent(p, gone);
        Release(p, e, true);
    }
}

void UISystem::AnswerEscape(Input& in) {
    if (!in.KeyDown("escape")) return;
    ModalPanel* shown = shownModal();
    // Only the dialog on screen answers; one without a close button leaves the key to
    // its own code (the advertisement screen closes itself when it may).
    Button* close = shown ? shown->closeButton.Get() : nullptr;
    // A close button that is not interactable leaves the key unclaimed, just as a dialog without
    // one does.
    if (!close || !close->IsInteractable()) return;
    // Claimed before the click, because the click's handlers may run code that reads the same key.
    in.ClaimKey("escape");
    Log::Info("UISystem: Escape закрывает '" + shown->gameObject().Path() + "'");
    close->Click();
}

void UISystem::ClaimPressesOverUI(Input& in) {
    if (!in.MousePresent()) return;
    const Vec2 at = in.MousePosition();
    // The hit test walks the whole UI, so it runs at most once here, and not at all on frames
    // without a mouse press or wheel turn.
    bool tested = false, over = false;
    for (int b = 0; b < Input::kMouseButtonCount; ++b) {
        if (!in.RawMouseButtonDown(b)) continue;
        if (!tested) over = Raycast(at) != nullptr;
        tested = true;
        if (over) in.ClaimMouseButton(b);
    }
    if (in.RawScrollDelta() != Vec2(0) && (tested ? over : Raycast(at) != nullptr)) in.ClaimScroll();
}

// ---------------------------------------------------------------- the walk

void UISystem::CollectLayers() const {
    // Root canvases come sorted (and cached); the few layers lifted out of them are
    // merged in by sort order, after the roots of an equal order.
    const std::vector<Canvas*>& roots = canvasesInOrder();
    // Looked up once per walk; WalkObject then needs only a pointer comparison for each ModalPanel
    // it meets.
    walkShown_ = shownModal();
    extraLayers_.clear();
    for (const auto& r : canvases_) {
        Canvas* c = r.Get();
        if (c && c->overrideSorting && c->isActiveAndEnabled() && !c->isRootCanvas())
            extraLayers_.push_back({&c->gameObject(), c->sortOrder, false});
    }
    // A dialog whose own object carries a Canvas gets no extra layer here, since that canvas is
    // what gives it a place in the order.
    if (walkShown_ && !walkShown_->GetComponent<Canvas>()) {
        // The modal layer lifts a dialog above the HUD, never below the canvas it was built on.
        const Canvas* home = uilayout::RootCanvasOf(walkShown_->gameObject());
        // If the home canvas sorts above kSortOrder, its own order is used. The merge below puts
        // extras after roots of equal order, so the dialog still lands on top of it.
        const int order = std::max(ModalPanel::kSortOrder, home ? home->sortOrder : 0);
        extraLayers_.push_back({&walkShown_->gameObject(), order, false});
    }
    // Stability matters: the dialog was added last, so it stays above a nested canvas of equal
    // sort order.
    std::stable_sort(extraLayers_.begin(), extraLayers_.end(),
                     [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
    layers_.clear();
    // Merges two sorted lists. Roots at 0 and 10 with extras at 0 and 5 give root 0, extra 0,
    // extra 5, root 10.
    size_t e = 0;
    for (Canvas* c : roots) {
        while (e < extraLayers_.size() && extraLayers_[e].sortOrder < c->sortOrder) layers_.push_back(extraLayers_[e++]);
        layers_.push_back({&c->gameObject(), c->sortOrder, true});
    }
    while (e < extraLayers_.size()) layers_.push_back(extraLayers_[e++]);
}

template <class Visit>
void UISystem::Walk(Visit&& visit) const {
    // Must come first: it fills layers_ and also walkShown_, which WalkObject reads.
    CollectLayers();
    for (const Layer& layer : layers_) {
        GameObject& g = *layer.obj;
        if (layer.rootCanvas) {
            // The root is passed as its own parent. WalkObject recognises a root canvas by that
            // and keeps this frame instead of computing a child frame from it.
            WalkNode root{&g, nullptr, uilayout::RootFrame(*g.GetComponent<Canvas>()), false, {}, {}, layer.sortOrder,
                          nullptr};
            WalkObject(g, root, true, visit);
            continue;
        }
        // A lifted subtree lays out where it sits, under its parent's frame and groups.
        GameObject* parent = g.parent();
        if (!parent || !g.activeInHierarchy()) continue;
        // Groups above still fade or disable a lifted subtree, but clipping starts afresh, so a
        // mask or scroll view above does not cut it.
        WalkNode above{parent, nullptr, uilayout::FrameOf(*parent), false, {}, uilayout::GroupStateOf(*parent),
                       layer.sortOrder, nullptr};
        WalkObject(g, above, true, visit);
    }
}

template <class Visit>
void UISystem::WalkCanvas(const Canvas& c, Visit&& visit) const {
    // Walks one canvas directly, without building layers, with the same root-as-own-parent
    // convention as Walk.
    WalkNode root{&c.gameObject(), nullptr, uilayout::RootFrame(c), false, {}, {}, c.sortOrder, nullptr};
    WalkObject(c.gameObject(), root, true, visit);
}

template <class Visit>
void UISystem::WalkObject(GameObject& g, const WalkNode& parent, bool start, Visit& visit) const {
    // Returning here drops the whole subtree, as do the early returns in the component loop below,
    // because children are reached only at the end.
    if (!g.activeInHierarchy() || g.isDestroyed()) return;
    // One pass over the components finds every part the walk cares about.
    RectTransform* rt = nullptr;
    // The first Graphic in component order is the one drawn and hit; later ones on the same object
    // are ignored.
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    bool masks = false;
    bool rootCanvas = false;
    GameObject* viewport = parent.pendingViewport;
    // Those types are final: their recorded names identify them cheaply.
    static constexpr std::string_view kRectTransform = TypeName<RectTransform>();
    static constexpr std::string_view kCanvasGroup = TypeName<CanvasGroup>();
    static constexpr std::string_view kRectMask = TypeName<RectMask>();
    static constexpr std::string_view kCanvas = TypeName<Canvas>();
    static constexpr std::string_view kScrollRect = TypeName<ScrollRect>();
    static constexpr std::string_view kModalPanel = TypeName<ModalPanel>();
    for (const auto& comp : g.components()) {
        Component* c = comp.get();
        const std::string_view type = c->TypeName();
        if (type == kRectTransform) {
            rt = static_cast<RectTransform*>(c);
        } else if (type == kCanvasGroup) {
            group = static_cast<CanvasGroup*>(c);
        } else if (type == kRectMask) {
            masks = masks || c->enabled();
        } else if (type == kCanvas) {
            // True only at the start of a root canvas layer. A lifted nested canvas also starts a
            // walk, but its parent is a different object, so it gets an ordinary child frame.
            rootCanvas = start && parent.obj == &g;
            if (!start) {
                // A switched-off nested canvas hides its subtree; a sorted one is its own layer.
                if (!c->enabled()) return;
                if (static_cast<Canvas*>(c)->overrideSorting) return;
            }
        } else if (type == kModalPanel) {
            // Only the shown dialog is drawn, and a nested one only in the modal layer.
            if (c->enabled() && (c != walkShown_ || !start)) return;
        } else if (type == kScrollRect) {
            if (c->enabled()) {
                // The viewport may be this object or one further down, so it is remembered and
                // passed along until the walk reaches it. An inner scroll view replaces the one
                // inherited.
                RectTransform* view = static_cast<ScrollRect*>(c)->viewRect();
                viewport = view ? &view->gameObject() : nullptr;
            }
        } else if (!graphic) {
            graphic = dynamic_cast<Graphic*>(c);
        }
    }
    WalkNode n = parent;
    n.obj = &g;
    n.graphic = graphic;
    n.pendingViewport = viewport;
    if (!rootCanvas) n.frame = uilayout::ChildFrame(parent.frame, rt, g.transform());
    if (group && group->enabled()) {
        // Group effects accumulate downwards: alpha 0.5 inside alpha 0.5 gives 0.25. With
        // ignoreParentGroups the state restarts from the default a root canvas gets, so the inner
        // group yields 0.5.
        if (group->ignoreParentGroups) n.group = {};
        n.group.alpha *= group->alpha;
        n.group.interactable = n.group.interactable && group->interactable;
        n.group.blocksRaycasts = n.group.blocksRaycasts && group->blocksRaycasts;
    }
    // Visiting before the children puts a parent beneath them in draw order. The node carries the
    // clip from above only, so a mask cuts its children and not its own graphic.
    visit(n);
    if (g.children().empty()) return;
    WalkNode below = n;
    if (masks || viewport == &g) {
        // Clips are upright rectangles, so a rotated mask cuts to its bounding box. Nested clips
        // intersect: x 0 to 100 with x 50 to 150 leaves 50 to 100.
        UIRect r = n.frame.ScreenBounds();
        below.clip = n.clipped ? n.clip.Intersect(r) : r;
        below.clipped = true;
        // The viewport has been reached, so nodes below must stop looking for it.
        if (viewport == &g) below.pendingViewport = nullptr;
    }
    for (GameObject* child : g.children()) WalkObject(*child, below, false, visit);
}

GameObject* UISystem::Raycast(Vec2 p) const {
    // The walk has no early exit because any later node may cover the current best.
    GameObject* best = nullptr;
    Walk([&](const WalkNode& n) {
        Graphic* g = n.graphic;
        // Alpha is not tested, so a fully transparent graphic still takes pointers although
        // MakeDrawItem leaves it out of the draw list.
        if (!g || !g->raycastTarget || !g->enabled() || !n.group.blocksRaycasts) return;
        if (n.clipped && !n.clip.Contains(p)) return;
        if (n.frame.ContainsScreenPoint(p)) best = n.obj;  // later in draw order is on top
    });
    return best;
}

bool UISystem::MakeDrawItem(const WalkNode& n, UIDrawItem& item) {
    Graphic* g = n.graphic;
    if (!g || !g->enabled()) return false;
    // Colour and tint multiply per channel, and alpha also takes the group: 0.8 x 0.5 x 0.5 gives
    // 0.2. On a false return the item may be partly filled, so callers discard it.
    item.color = {g->color.r * g->tint.r, g->color.g * g->tint.g, g->color.b * g->tint.b,
                  g->color.a * g->tint.a * n.group.alpha};
    if (item.color.a <= 0) return false;
    item.graphic = g;
    n.frame.Corners(item.corners);
    item.rect = n.frame.ScreenBounds();
    item.localRect = n.frame.rect;
    item.clipped = n.clipped;
    item.clip = n.clip;
    item.groupAlpha = n.group.alpha;
    item.pixelScale = n.frame.PixelScale();
    item.sortOrder = n.sortOrder;
    return true;
}

void UISystem::BuildDrawList(std::vector<UIDrawItem>& out) const {
    out.clear();
    Walk([&](const WalkNode& n) {
        UIDrawItem item;
        if (MakeDrawItem(n, item)) out.push_back(item);
    });
}

void UISystem::WorldCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // The result is in registration order, with no sorting by sortOrder.
    for (const auto& r : canvases_) {
        Canvas* c = r.Get();
        if (c && c->isActiveAndEnabled() && c->isWorldSpace() && c->isRootCanvas()) out.push_back(c);
    }
}

void UISystem::BuildWorldDrawList(const Canvas& canvas, std::vector<UIDrawItem>& out) const {
    out.clear();
    // The list is cleared before this test, so a screen-space or inactive canvas yields an empty
    // list rather than old items.
    if (!canvas.isWorldSpace() || !canvas.isActiveAndEnabled()) return;
    WalkCanvas(canvas, [&](const WalkNode& n) {
        UIDrawItem item;
        if (MakeDrawItem(n, item)) out.push_back(item);
    });
}

// ---------------------------------------------------------------- queries

const UISystem::Pointer* UISystem::FindPointer(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

UISystem::Pointer& UISystem::PointerFor(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    // Growing the vector can move its elements, so a Pointer reference obtained earlier must not
    // be used after this call.
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

bool UISystem::IsPointerOverUI(int pointerId) const {
    const Input* in = world ? world->GetSystem<Input>() : nullptr;
    if (!in) return false;
    // This answer comes from a fresh hit test at the current position, unlike IsPointerOverObject,
    // which reads the stored hit.
    if (pointerId == kMousePointerId) return in->MousePresent() && Raycast(in->MousePosition()) != nullptr;
    for (const Touch& t : in->touches())
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    return false;
}

bool UISystem::IsPointerOverObject(int pointerId, const GameObject& obj) const {
    const Pointer* p = FindPointer(pointerId);
    if (!p) return false;
    for (const GameObject* g = p->hitObject.Get(); g; g = g->parent())
        if (g == &obj) return true;
    return false;
}

bool UISystem::IsPointerPressed(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p && p->pressed;
}

Selectable* UISystem::selected() const { return selected_.Get(); }

void UISystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.Get();
    if (old == s) return;
    // Focus is empty while OnDeselect runs, so a handler that clears the selection again finds
    // nothing to do and returns at the equality test.
    selected_.Reset();
    if (old) old->OnDeselect();
    // An inactive or disabled control is not selected, but the old one has still lost its focus.
    if (s && s->isActiveAndEnabled()) {
        selected_ = s;
        s->OnSelect();
    }
}

bool UISystem::IsTextInputActive() const {
    auto* field = dynamic_cast<InputField*>(selected_.Get());
    return field && field->isFocused();
}

// ---------------------------------------------------------------- dispatch

PointerEvent UISystem::MakeEvent(const Pointer& p, const Sample& s) const {
    // Position and movement come from the sample, press state from the pointer. The event is a
    // snapshot, so Press and Move must update both when they change that state.
    PointerEvent e;
    e.pointerId = s.id;
    e.position = s.position;
    e.delta = s.delta;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.eligibleForClick = p.eligibleForClick;
    e.pressObject = p.pressObject;
    e.hitObject = p.hitObject;
    return e;
}

void UISystem::Press(Pointer& p, PointerEvent& e) {
    // Process has just refreshed hitObject for this down. A press over nothing still counts as
    // pressed, with no press or drag object.
    GameObject* hit = p.hitObject.Get();
    // Pressing anything moves the keyboard focus, to nothing when it is not a control.
    Selectable* focus = nullptr;
    if (GameObject* o = HandlerObject<Selectable>(hit)) {
        Selectable* s = o->GetComponent<Selectable>();
        if (s && s->IsInteractable()) focus = s;
    }
    // Focus moves before the down handlers run, so they already see the new selection.
    SetSelected(focus);

    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = e.position;
    e.pressPosition = e.position;
    e.eligibleForClick = true;
    GameObject* downObject = HandlerObject<PointerDownHandler>(hit);
    // Without a down handler in the chain, the click handler's object becomes the press target so
    // that a click can still be matched on release.
    p.pressObject = downObject ? downObject : HandlerObject<PointerClickHandler>(hit);
    // Looked up separately from the press target, so a button inside a scroll view has the button
    // as press target and the scroll view as drag target.
    p.dragObject = HandlerObject<DragHandler>(hit);
    e.pressObject = p.pressObject;
    Send<PointerDownHandler>(downObject, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void UISystem::Move(Pointer& p, PointerEvent& e) {
    GameObject* drag = p.dragObject.Get();
    if (!drag) return;
    if (!p.dragging) {
        // One handler on the object asking for the threshold is enough to apply it to all of them.
        // If none does, the first movement starts the drag.
        bool threshold = false;
        Send<DragHandler>(drag, [&](DragHandler& h) { threshold = threshold || h.UsesDragThreshold(); });
        // The threshold is in canvas units, so a finger travels as far on a dense screen as on a coarse one.
        Canvas* canvas = uilayout::RootCanvasOf(*drag);
        // With dragThreshold 10 and a scale factor of 2.5, the pointer must get 25 pixels from
        // where it was pressed. The distance is measured from the press point, so slow movement
        // adds up over frames.
        const float pixels = dragThreshold * (canvas ? canvas->scaleFactor() : 1.0f);
        if (threshold && glm::length(e.position - p.pressPosition) < pixels) return;
        p.dragging = true;
        e.dragging = true;
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
        // A drag that belongs to something else (a scroll view under a button) cancels the press.
        GameObject* press = p.pressObject.Get();
        // When one object takes both press and drag, the press is kept, and a click can still
        // follow the drag on release.
        if (press && press != drag) {
            Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            p.pressObject.Reset();
            p.eligibleForClick = false;
            e.pressObject.Reset();
            e.eligibleForClick = false;
        }
    }
    // Read again because the begin-drag or pointer-up handlers may have destroyed the object. The
    // frame that starts a drag also delivers its first OnDrag.
    if (GameObject* d = p.dragObject.Get()) Send<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(e); });
}

void UISystem::Release(Pointer& p, PointerEvent& e, bool canceled) {
    e.canceled = canceled;
    GameObject* press = p.pressObject.Get();
    if (press) Send<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // A click needs the release to be over the pressed object or a descendant with no nearer click
    // handler. Pressing a button and letting go elsewhere sends only the pointer-up.
    if (!canceled && p.eligibleForClick && press && HandlerObject<PointerClickHandler>(p.hitObject.Get()) == press)
        Send<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (p.dragging) {
        if (GameObject* d = p.dragObject.Get()) Send<DragHandler>(d, [&](DragHandler& h) { h.OnEndDrag(e); });
    }
    // Cleared after all handlers have run, so during them IsPointerPressed still answers true for
    // this pointer.
    p.pressed = false;
    p.dragging = false;
    p.eligibleForClick = false;
    p.pressObject.Reset();
    p.dragObject.Reset();
}

void UISystem::Process(const Sample& s) {
    // Handlers never add pointers, so this slot stays put through the calls below.
    Pointer& p = PointerFor(s.id);
    // Marks the pointer as reported this frame; OnFrameStart cancels or removes those left with an
    // older number.
    p.seenFrame = world->time.frameCount;
    p.position = s.position;
    // Only pointers that do something need to know what lies under them: downs and
    // ups, and a held pointer whose control shows whether the pointer is still on it.
    // Dragging a joystick or a touch area needs no hit test every frame.
    bool holdsControl = false;
    if (p.pressed && s.delta != Vec2(0)) {
        GameObject* press = p.pressObject.Get();
        holdsControl = press && press->GetComponent<Selectable>();
    }
    if (s.down || s.up || holdsControl) p.hitObject = Raycast(s.position);
    if (s.down) {
        // A second down without an up between them means the earlier press never ended. It is
        // closed as canceled first, so each down handler gets its matching up.
        if (p.pressed) {
            PointerEvent stale = MakeEvent(p, s);
            Release(p, stale, true);
        }
        // Built after the stale press is released, so it does not carry over the old press object
        // or drag flag.
        PointerEvent e = MakeEvent(p, s);
        Press(p, e);
    } else if (p.pressed && s.delta != Vec2(0)) {
        PointerEvent e = MakeEvent(p, s);
        Move(p, e);
    }
    // Not an else branch: a tap that goes down and up within one frame runs both Press and Release
    // and still clicks. The event is rebuilt to pick up what Press changed.
    if (s.up && p.pressed) {
        PointerEvent e = MakeEvent(p, s);
        Release(p, e, s.canceled);
    }
}

void UISystem::DispatchScroll(Vec2 position, Vec2 wheel) {
    // The wheel goes to the nearest scroll handler at or above the topmost target, and hitObject
    // names that handler's object rather than the graphic hit.
    GameObject* target = HandlerObject<ScrollHandler>(Raycast(position));
    if (!target) return;
    PointerEvent e;
    e.pointerId = kMousePointerId;
    e.position = position;
    e.scrollDelta = wheel;
    e.hitObject = target;
    Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(e); });
}

void UISystem::OnFrameStart() {
    Input* in = world ? world->GetSystem<Input>() : nullptr;
    if (!in) {
        if (!warnedNoInput_) Log::Warning("UISystem: нет системы ввода, указатели не обрабатываются");
        warnedNoInput_ = true;
        return;
    }
    in->EnsureFrame();
    const int64_t frame = world->time.frameCount;

    samples_.clear();
    bool mouse = false;
    if (in->TouchCount() > 0) {
        for (const Touch& t : in->touches()) {
            // A canceled touch is also an up, so the press ends through the usual path and the
            // canceled flag only suppresses the click.
            bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            samples_.push_back({t.fingerId, t.position, t.deltaPosition, t.phase == TouchPhase::Began, up,
                                t.phase == TouchPhase::Canceled});
        }
    } else if (in->MousePresent()) {
        mouse = true;
        samples_.push_back({kMousePointerId, in->MousePosition(), in->MouseDelta(), in->RawMouseButtonDown(0),
                            in->RawMouseButtonUp(0), false});
    }
    // Both calls precede Process: presses on a dialog that was just hidden end before new input
    // arrives, and claims are tested against the UI as it stood before this frame's handlers could
    // close or move anything.
    ReleasePointersOnHiddenModals();
    ClaimPressesOverUI(*in);
    for (const Sample& s : samples_) Process(s);

    // A pointer that stopped being reported while pressed (the mouse once fingers
    // arrive, a finger lost with the window) ends without a click.
    for (size_t i = 0; i < pointers_.size(); ++i) {
        if (pointers_[i].seenFrame == frame || !pointers_[i].pressed) continue;
        Sample gone{pointers_[i].id, pointers_[i].position, Vec2(0), false, true, true};
        PointerEvent e = MakeEvent(pointers_[i], gone);
        Release(pointers_[i], e, true);
    }
    // A lifted finger was seen this frame, so it stays until the next one and queries can still
    // find it during the frame of its release.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [&](const Pointer& p) { return p.seenFrame != frame && !p.pressed; }),
                    pointers_.end());

    // Uses the raw wheel value, as the claim made above is meant for game code. While touches are
    // present the mouse is off and no scroll is sent.
    if (mouse && in->RawScrollDelta() != Vec2(0)) DispatchScroll(in->MousePosition(), in->RawScrollDelta());
    // Runs after the pointers, so a dialog opened or closed by a click this frame is already taken
    // into account.
    AnswerEscape(*in);

    // Comes last so that a field focused by this frame's press receives this frame's keys.
    if (auto* field = dynamic_cast<InputField*>(selected_.Get()); field && field->isActiveAndEnabled())
        field->ProcessKeyboard(*in);
}

void UISystem::OnSceneUnloading() {
    // Presses are dropped without up or end-drag events, and the selection without OnDeselect, so
    // no handlers are called from here during the unload.
    pointers_.clear();
    selected_.Reset();
    lastShown_.Reset();
}

}  // namespace sky
