/*
 * Builds three mock ads as trees of pictures and texts under one canvas, each starting inactive.
 * Small helpers turn a Place into a node, put an Image or Text on it and return that component, so
 * the builders nest by passing a parent's transform down. Each builder then stores in AdOverlay a
 * handle to its root and, for the two full-screen cards, handles to the bar, countdown and close
 * button. No timer or press listener is set up here; whoever holds the AdOverlay drives the ads
 * through those handles.
 */
#include "services/ads/ad_overlay.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace hb {
namespace {

// Sizes and positions are units of the 1080 x 1920 reference layout.
const Color kShade = Color::FromBytes(12, 8, 24, 200);
const Color kCard = Color::FromBytes(250, 248, 255);
const Color kScreen = Color::FromBytes(43, 35, 64);
const Color kInk = Color::FromBytes(43, 35, 64);
const Color kMuted = Color::FromBytes(120, 112, 140);
const Color kTrack = Color::FromBytes(226, 222, 236);
const Color kFill = Color::FromBytes(62, 207, 142);
const Color kTag = Color::FromBytes(255, 210, 63);
// Alpha 240 of 255 makes the strip about 94 percent opaque, against about 78 percent for kShade.
const Color kStrip = Color::FromBytes(30, 26, 46, 240);

// Where a node sits in its parent. Node uses the anchor as the pivot too, so position is the
// offset from a point of the parent to the same point of the node, with y growing upwards. For
// example, anchor {0.5, 1.0} with position {0, -40} centres a node with its top edge 40 units
// below the parent's top.
struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

RectTransform& Node(const std::string& name, Transform& parent, const Place& p) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    // Both anchors are the same point, so the node does not stretch with its parent and the size
    // below is its full width and height.
    rt.SetAnchors(p.anchor, p.anchor);
    rt.SetPivot(p.anchor);
    rt.SetSizeDelta(p.size);
    rt.SetAnchoredPosition(p.position);
    return rt;
}

// A picture ignores presses unless the caller asks otherwise; here only the face of a close button
// does.
Image& Picture(const std::string& name, Transform& parent, const Place& p, const char* sprite,
               const Color& color, bool catchesPresses = false) {
    Image& image = Node(name, parent, p).gameObject().AddComponent<Image>(sprite, color);
    image.raycastTarget = catchesPresses;
    return image;
}

Text& Label(const std::string& name, Transform& parent, const Place& p, const char* text, int size,
            const Color& color, bool bold) {
    Text& label = Node(name, parent, p).gameObject().AddComponent<Text>(text, size, color);
    label.bold = bold;
    return label;
}

// A full-screen dim layer that swallows every press, so nothing under the ad reacts.
Transform& Shade(const std::string& name, Transform& canvas) {
    RectTransform& rt = RectTransform::Create(name, &canvas);
    rt.StretchToParent();
    // Not made with Picture, which would switch raycastTarget off and let presses through to the
    // game.
    rt.gameObject().AddComponent<Image>("shade", kShade);
    // The builders fill the layer while it is inactive; activating this one object later shows the
    // whole ad.
    rt.gameObject().SetActive(false);
    return rt.transform();
}

// A round white button with a cross, centred on the card's top-right corner so it reads
// as the card's own close button and not as part of the "video".
Button& CloseButton(const std::string& name, Transform& card) {
    Place corner{{1.0f, 1.0f}, {-18.0f, -18.0f}, {112.0f, 112.0f}};
    Image& face = Picture(name, card, corner, "circle", Color::white, true);
    // Node has set the pivot to the corner itself; moving it to the middle makes the position
    // place the button's centre. That centre lies 18 units inside both edges, so the 112-unit face
    // sticks out by 56 - 18 = 38.
    face.rectTransform()->SetPivot({0.5f, 0.5f});
    Button& button = face.gameObject().AddComponent<Button>();
    Picture("", face.transform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}}, "cross",
            Color::white);
    return button;
}

// The dark "screen" of a card with a play icon and an AD tag.
void FakeScreen(Transform& card, glm::vec2 size, float top) {
    // The parameter is the gap below the card's top edge, negated because y grows upwards.
    Image& screen = Picture("", card, {{0.5f, 1.0f}, {0.0f, -top}, size}, "panel", kScreen);
    Transform& s = screen.transform();
    Picture("", s, {{0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 240.0f}}, "circle",
            Color::white.WithAlpha(0.14f));
    Picture("", s, {{0.5f, 0.5f}, {12.0f, 0.0f}, {150.0f, 150.0f}}, "play", Color::white);
    Image& tag = Picture("", s, {{0.0f, 1.0f}, {28.0f, -28.0f}, {112.0f, 58.0f}}, "pill", kTag);
    Label("", tag.transform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {112.0f, 58.0f}}, "AD", 34, kInk, true);
}

// The height y is measured from the card's bottom edge. Track and fill share one place, and the
// fill is created second so that it covers the track from the left as its amount grows. Only the
// fill is returned, since the track never changes.
Image& ProgressBar(Transform& card, float y, float width) {
    Place bar{{0.5f, 0.0f}, {0.0f, y}, {width, 30.0f}};
    Picture("", card, bar, "pill", kTrack);
    Image& fill = Picture("", card, bar, "pill", kFill);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = Image::Origin::Left;
    fill.SetFillAmount(0);
    return fill;
}

// The parts are stacked by hand inside the 1160-unit card: the screen takes 40 to 580 below the
// top, the title 640 to 730 and the hint 730 to 790. The countdown takes 120 to 200 above the
// bottom and the bar 250 to 280. A change to one height means checking its neighbours.
void BuildVideo(Transform& canvas, AdOverlay& out) {
    Transform& root = Shade("adVideo", canvas);
    Image& card =
        Picture("", root, {{0.5f, 0.5f}, {0.0f, 40.0f}, {880.0f, 1160.0f}}, "panel", kCard);
    Transform& c = card.transform();
    FakeScreen(c, {800.0f, 540.0f}, 40.0f);
    Label("", c, {{0.5f, 1.0f}, {0.0f, -640.0f}, {800.0f, 90.0f}}, "Rewarded video", 66, kInk,
          true);
    Label("", c, {{0.5f, 1.0f}, {0.0f, -730.0f}, {800.0f, 60.0f}},
          "Watch to the end to earn your reward", 38, kMuted, false);
    out.videoProgress = ProgressBar(c, 250.0f, 720.0f);
    out.videoCountdown = Label("adCountdown", c, {{0.5f, 0.0f}, {0.0f, 120.0f}, {800.0f, 80.0f}},
                               "Reward in 0s", 50, kInk, true);
    out.videoClose = CloseButton("adCloseButton", c);
    out.video = root.gameObject();
}

// Same scheme as the video card in 1420 units: the screen ends 940 below the top and the texts run
// from 1000 to 1150, while the countdown and bar take 70 to 140 and 170 to 200 above the bottom.
void BuildInterstitial(Transform& canvas, AdOverlay& out) {
    Transform& root = Shade("adInterstitial", canvas);
    Image& card =
        Picture("", root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1420.0f}}, "panel", kCard);
    Transform& c = card.transform();
    FakeScreen(c, {820.0f, 900.0f}, 40.0f);
    Label("", c, {{0.5f, 1.0f}, {0.0f, -1000.0f}, {820.0f, 90.0f}}, "Advertisement", 66, kInk,
          true);
    Label("", c, {{0.5f, 1.0f}, {0.0f, -1090.0f}, {820.0f, 60.0f}}, "A word from our sponsor", 38,
          kMuted, false);
    out.interstitialProgress = ProgressBar(c, 170.0f, 760.0f);
    out.interstitialCountdown =
        Label("adInterstitialCountdown", c, {{0.5f, 0.0f}, {0.0f, 70.0f}, {820.0f, 70.0f}},
              "Closes in 0s", 42, kInk, true);
    out.interstitialClose = CloseButton("adInterstitialClose", c);
    out.interstitial = root.gameObject();
}

void BuildBanner(Transform& canvas, AdOverlay& out) {
    RectTransform& strip = RectTransform::Create("adBanner", &canvas);
    // The anchors span the parent's bottom edge, so a size delta of zero in x means exactly the
    // parent's width, while the height is a fixed 150.
    strip.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip.SetPivot({0.5f, 0.0f});
    strip.SetSizeDelta({0.0f, 150.0f});
    strip.SetAnchoredPosition({0.0f, 0.0f});
    // Decoration only: the strip must not take the presses of the game beneath it.
    strip.gameObject().AddComponent<Image>("shade", kStrip).raycastTarget = false;
    Transform& s = strip.transform();
    Image& tag = Picture("", s, {{0.0f, 0.5f}, {40.0f, 0.0f}, {96.0f, 52.0f}}, "pill", kTag);
    Label("", tag.transform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 52.0f}}, "AD", 30, kInk, true);
    Text& line = Label("", s, {{0.0f, 0.5f}, {170.0f, 0.0f}, {620.0f, 80.0f}}, "Sponsored banner",
                       40, Color::white, true);
    line.alignment = TextAnchor::MiddleLeft;
    Image& open = Picture("", s, {{1.0f, 0.5f}, {-40.0f, 0.0f}, {200.0f, 84.0f}}, "pill", kFill);
    Label("", open.transform(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 84.0f}}, "Open", 38,
          Color::white, true);
    strip.gameObject().SetActive(false);
    out.banner = strip.gameObject();
}

}  // namespace

AdOverlay BuildAdOverlay(Transform& canvas) {
    AdOverlay overlay;
    // The banner goes in first, so the two full-screen layers come after it among the canvas's
    // children.
    BuildBanner(canvas, overlay);
    BuildVideo(canvas, overlay);
    BuildInterstitial(canvas, overlay);
    return overlay;
}

}  // namespace hb
