/*
 * Builds the widgets of the screens in layers. UiElement creates an object with a rect, the text
 * and panel helpers put one component on it, and buttons and dialogs are put together from those.
 * Builders hand back the component they added, so callers reach the object through gameObject()
 * and may go on changing fields. The Make functions instead restyle or extend something that
 * already exists.
 */
#include "content/UiKit.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/FontMaterial.h"
#include "platform/ui/RectTransform.h"

namespace sky::content {

namespace {
const Color kDialogColor{0.08f, 0.1f, 0.18f, 0.96f};
}  // namespace

Canvas* RootCanvas(World& world, const std::string& name, int sortOrder, GameObject* parent) {
    auto* canvas = world.CreateObject(name, parent)->AddComponent<Canvas>();
    // The scale is the geometric mean of both ratios: 1280 x 720 gives sqrt(1280/1080 * 720/1920)
    // = 2/3, hence a canvas of 1920 x 1080.
    canvas->referenceResolution = {1080, 1920};
    // Halfway between width and height: a landscape screen gets a 1920 x 1080 canvas.
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = sortOrder;
    canvas->fitSafeArea = true;
    return canvas;
}

// The anchor is a single point of the parent, so sizeDelta is the element's full size and position
// is the offset from that point to the pivot. With anchor and pivot both at bottom left, {24, 400}
// puts the lower left corner 24 right and 400 up.
GameObject* UiElement(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot,
                      Vec2 position, Vec2 size) {
    GameObject* g = world.CreateObject(name, parent);
    auto* rect = g->AddComponent<RectTransform>();
    rect->SetAnchor(anchor);
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

// The text itself is not set here; the caller fills in the returned component.
Text* UiText(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
             Vec2 size, float fontSize, TextAlignment alignment, const Color& color) {
    auto* text = UiElement(world, name, parent, anchor, pivot, position, size)->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->color = color;
    text->raycastTarget = false;
    text->wordWrap = false;
    return text;
}

// Unlike UiText this leaves colour and word wrap at the component's defaults, so a caller that
// depends on either must set it, as UiButton does with the wrap.
Text* UiLabel(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
              float fontSize, const std::string& text) {
    auto* label = UiElement(world, name, parent, anchor, layout::kCentre, position, size)->AddComponent<Text>();
    label->fontSize = fontSize;
    label->alignment = TextAlignment::MiddleCenter;
    label->raycastTarget = false;
    label->text = text;
    return label;
}

Image* UiPanelAt(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                 Vec2 size, const Color& color) {
    auto* image = UiElement(world, name, parent, anchor, pivot, position, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* UiPanel(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
               const Color& color) {
    return UiPanelAt(world, name, parent, anchor, layout::kCentre, position, size, color);
}

Button* UiButton(World& world, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                 const std::string& caption, const Color& color, float fontSize, Vec2 pivot) {
    Image* image = UiPanelAt(world, name, parent, anchor, pivot, position, size, color);
    auto* button = image->gameObject().AddComponent<Button>();
    // The caption is a child as large as the button. It takes no raycasts, so presses reach the
    // image beneath it.
    Text* label = UiLabel(world, "Text", &image->gameObject(), layout::kCentre, Vec2(0), size, fontSize, caption);
    label->bold = true;
    label->wordWrap = false;
    return button;
}

Image* UiBackdrop(World& world, GameObject* parent, const Color& color) {
    Image* backdrop = UiPanel(world, "Backdrop", parent, layout::kCentre, Vec2(0), Vec2(0), color);
    // Stretch makes the rect follow its parent, which is why the panel above can be created with
    // zero size.
    backdrop->gameObject().GetComponent<RectTransform>()->Stretch();
    return backdrop;
}

// A radial fill of a full turn, cut to the ellipse inside the rect. It overwrites any fill
// settings the image had, so it does not suit an image used as a progress ring.
void MakeRound(Image& image) {
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillInEllipse = true;
    image.fillAmount = 1;
}

void MakeOutlined(Text& text) {
    auto material = text.fontMaterial();
    material->SetColor("_OutlineColor", Color(0.05f, 0.07f, 0.12f, 0.85f));
    material->SetFloat("_OutlineWidth", 0.2f);
}

ModalPanel* MakeModal(GameObject* panel, int priority, Button* closeButton) {
    // An existing ModalPanel is reused, so a dialog from UiDialog can be passed in again once its
    // close button has been built. Both fields are overwritten each time: repeat the priority, and
    // leaving out the button clears it.
    auto* modal = panel->GetComponent<ModalPanel>();
    if (!modal) modal = panel->AddComponent<ModalPanel>();
    modal->priority = priority;
    modal->closeButton = closeButton;
    return modal;
}

GameObject* UiDialog(World& world, const std::string& name, GameObject* parent, Vec2 size, const std::string& title,
                     int priority) {
    GameObject* panel = &UiPanel(world, name, parent, layout::kCentre, Vec2(0), size, kDialogColor)->gameObject();
    auto* rect = panel->GetComponent<RectTransform>();
    rect->shrinkToFit = true;
    rect->fitMargin = layout::kEdge;
    // 30 units stay free on each side: a 900 wide dialog gets an 840 wide title. Its centre is 70
    // below the top edge, so it covers 25 to 115.
    Text* heading = UiLabel(world, "Title", panel, layout::kTop, {0, -70}, {size.x - 60, 90}, 52, title);
    heading->bold = true;
    heading->wordWrap = false;
    MakeModal(panel, priority);
    // Hidden last, after the rect, title and modal are set up. Callers can still add children to
    // the inactive panel.
    panel->SetActive(false);
    return panel;
}

}  // namespace sky::content
