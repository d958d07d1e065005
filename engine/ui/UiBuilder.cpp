/*
 * Builds UI objects under a given parent by layering simple helpers: the rectangle helpers create
 * and place a RectTransform, the image and label helpers put a component on it, and the button,
 * toggle and scroll view are assembled from those. Nothing is kept between calls; what a helper
 * returns is the handle for further adjustment. Children are added back to front, so the order of
 * calls inside a helper decides what covers what.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSprites.h"

namespace engine {

namespace {
/// The rounded sprite's corners are 48 px; a multiplier draws them at `radius`.
constexpr float kRoundedRadius = 48.0f;
} // namespace

// One value serves as both anchors and pivot, so `pos` is the gap between matching points: anchor
// {0, 1} with pos {36, -48} puts the top-left corner 36 right of and 48 below the parent's.
RectTransform* UiBuilder::AddRect(RectTransform* parent, std::string_view name, Vec2 size, Vec2 pos, Vec2 anchor) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* UiBuilder::AddFill(RectTransform* parent, std::string_view name, float left, float bottom, float right,
                                  float top) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch(left, bottom, right, top);
    return rt;
}

Image* UiBuilder::AddImage(RectTransform* parent, std::string_view name, SpritePtr sprite, Color color, Vec2 size,
                           Vec2 pos, Vec2 anchor) {
    RectTransform* rt = AddRect(parent, name, size, pos, anchor);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(std::move(sprite));
    img->SetColor(color);
    return img;
}

Image* UiBuilder::AddRounded(RectTransform* parent, std::string_view name, Color color, Vec2 size, float radius,
                             Vec2 pos, Vec2 anchor) {
    Image* img = AddImage(parent, name, UiSprites::Get("rounded"), color, size, pos, anchor);
    img->SetType(Image::Type::Sliced);
    // Radius 28 gives 48 / 28, about 1.71, which shrinks the corners to 28. A radius below 1
    // counts as 1, so the division never meets zero.
    img->SetPixelsPerUnitMultiplier(kRoundedRadius / std::max(radius, 1.0f));
    return img;
}

Image* UiBuilder::AddShadow(RectTransform* parent, Vec2 size, Vec2 pos, float radius, float drop, Vec2 anchor,
                            float alpha) {
    // The shadow sprite's rounded box sits 40 px inside its edge with 48 px corners.
    float k = kRoundedRadius / std::max(radius, 1.0f);
    // The sprite's margin shrinks along with its corners: radius 48 keeps all 40 px, radius 24
    // gives k = 2 and a margin of 20.
    float margin = 40.0f / k;
    Vec2 grown = size + Vec2(2 * margin);
    // A centre anchor needs no shift. With {0, 1} the shift is (-margin, +margin), because a
    // rectangle pinned by its top-left corner would otherwise grow only right and down.
    Vec2 shift = (anchor * 2.0f - Vec2(1.0f)) * margin; // the grown rectangle keeps the box centred
    Image* img = AddImage(parent, "Shadow", UiSprites::Get("shadow"), {0.05f, 0.08f, 0.2f, alpha}, grown,
                          pos + shift + Vec2(0, -drop), anchor);
    img->SetType(Image::Type::Sliced);
    img->SetPixelsPerUnitMultiplier(k);
    img->SetRaycastTarget(false);
    return img;
}

Text* UiBuilder::AddLabel(RectTransform* parent, std::string_view name, std::string_view text, int fontSize,
                          Color color, TextAnchor align, float outline, Vec2 size, Vec2 pos) {
    // `pos` has no effect when the label fills its parent.
    RectTransform* rt = size == Vec2(0) ? AddFill(parent, name) : AddRect(parent, name, size, pos);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    // Words that outgrow the box (a long number, a longer translation) shrink to fit, down to half.
    t->SetResizeTextMaxSize(fontSize);
    t->SetResizeTextMinSize(std::max(8, fontSize / 2));
    t->SetResizeTextForBestFit(true);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetRaycastTarget(false);
    if (outline > 0) {
        auto* o = rt->gameObject()->AddComponent<Outline>();
        o->SetEffectColor(kOutline);
        o->SetEffectDistance({outline, -outline});
    }
    return t;
}

Button* UiBuilder::AddButton(RectTransform* parent, std::string_view name, std::string_view label, Color color,
                             Vec2 size, Vec2 pos, Vec2 anchor, int fontSize) {
    // A height of 100 gives radius 30 and lip 8; a height of 164 reaches the radius cap of 40 and
    // gives a lip of about 13.
    float radius = std::min(size.y * 0.3f, 40.0f), lip = std::max(8.0f, size.y * 0.08f);
    Image* base = AddRounded(parent, name, Darker(color), size, radius, pos, anchor);
    RectTransform* root = base->rectTransform();
    Image* face = AddRounded(root, "Face", color, size, radius);
    // Lifting the face's bottom edge by `lip` uncovers a strip of the darker base. The face, gloss
    // and label ignore raycasts, which leaves the base, where the Button sits, to take the
    // pointer.
    face->rectTransform()->Stretch(0, lip, 0, 0);
    face->SetRaycastTarget(false);
    Image* gloss = AddRounded(face->rectTransform(), "Gloss", {1, 1, 1, 0.22f}, size, radius * 0.8f);
    // At a height of 100 the face is 92 tall, so the gloss runs from 45 to 86 above the face's
    // bottom edge, over its upper half.
    gloss->rectTransform()->Stretch(size.y * 0.06f, size.y * 0.45f, size.y * 0.06f, size.y * 0.06f);
    gloss->SetRaycastTarget(false);
    AddLabel(face->rectTransform(), "Label", label, fontSize, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 4);
    auto* b = root->gameObject()->AddComponent<Button>();
    b->SetTargetGraphic(face);
    return b;
}

Toggle* UiBuilder::AddToggle(RectTransform* parent, std::string_view name, std::string_view label, Color onColor,
                             Vec2 size, Vec2 pos) {
    float radius = std::min(size.y * 0.3f, 32.0f);
    Image* bg = AddRounded(parent, name, {0.80f, 0.82f, 0.86f, 1}, size, radius, pos);
    RectTransform* root = bg->rectTransform();
    Image* on = AddRounded(root, "On", onColor, size, radius);
    // The inset of 6 leaves a grey rim around the colour while the toggle is on.
    on->rectTransform()->Stretch(6, 6, 6, 6);
    on->SetRaycastTarget(false);
    // The label is a sibling of "On", not its child, so it still shows when that image is hidden;
    // being added later, it draws over it.
    AddLabel(root, "Label", label, 44, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 4);
    auto* t = root->gameObject()->AddComponent<Toggle>();
    t->SetTargetGraphic(bg);
    t->SetGraphic(on);
    return t;
}

ScrollRect* UiBuilder::AddScrollView(RectTransform* parent, std::string_view name, Vec2 size, Vec2 pos,
                                     bool horizontal, bool vertical) {
    RectTransform* root = AddRect(parent, name, size, pos);
    // A clear hit target so drags between items still reach the view.
    root->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0});
    RectTransform* viewport = AddFill(root, "Viewport");
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = RectTransform::Create("Content", viewport);
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    // The content starts as large as the view, so the caller has to enlarge it before there is
    // anything to scroll.
    content->SetSizeDelta(size);
    auto* s = root->gameObject()->AddComponent<ScrollRect>();
    s->SetViewport(viewport);
    s->SetContent(content);
    s->SetHorizontal(horizontal);
    s->SetVertical(vertical);
    return s;
}

} // namespace engine
