/*
 * Lights up a machine picture near the middle of the lobby: sparks run round its edge shedding
 * particles, and it grows a little. Start makes the sparks, still invisible. Update then decides
 * each frame whether the page is in the middle and, while it is, moves them with SparkStep, sheds
 * through Particle::Run and sets the scale.
 */
#include "screens/lobby/page.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/element.hpp"
#include "platform/ui/image.hpp"
#include "screens/element_factory.hpp"
#include "screens/lobby/particle.hpp"

namespace kestrune {
namespace {

constexpr float HALF_WIDTH = 175;
constexpr float HALF_HEIGHT = 260;
constexpr float CENTRE_ENTER = 100;  // a page closer than this to the middle lights up
constexpr float CENTRE_LEAVE = 300;  // and goes dark again beyond this
constexpr float VIEW_ASIDE = 100;    // the view itself dragged aside further than this
constexpr float GROWTH = 1000;       // the scale grows 1 / GROWTH per unit nearer the middle

}  // namespace

// Goes clockwise, one edge per call: a step stops at the corner and the rest of it is dropped.
// From (170, 260) a distance of 10 ends at (175, 260), and the next call goes down. A point well
// inside the frame stays put.
Vec2 SparkStep(Vec2 p, float distance) {
    if (p.y >= HALF_HEIGHT - 0.5f && p.x < HALF_WIDTH) {  // top edge, to the right
        p.x = std::min(p.x + distance, HALF_WIDTH);
    } else if (p.y > -HALF_HEIGHT && p.x >= HALF_WIDTH - 0.5f) {  // right edge, down
        p.y = std::max(p.y - distance, -HALF_HEIGHT);
    } else if (p.y <= -HALF_HEIGHT + 0.5f && p.x > -HALF_WIDTH) {  // bottom edge, to the left
        p.x = std::max(p.x - distance, -HALF_WIDTH);
    } else if (p.y < HALF_HEIGHT && p.x <= -HALF_WIDTH + 0.5f) {  // left edge, up
        p.y = std::min(p.y + distance, HALF_HEIGHT);
    }
    return p;
}

Page::Page(Element& element, Element& scroll_view, Xoshiro256& random)
    : Component(element), _scroll_view(&scroll_view), _random(&random) {}

void Page::Start() {
    Element& page = GetElement();
    Element& holder = page.AddChild({.name = "Sparkles", .position = {0, -10}});
    holder.MoveToBack();  // behind the machine picture
    _obj = &holder;
    const ElementFactory factory(page.GetStage());
    // Two starting places mirrored through the centre set the sparks on opposite sides; _children
    // must not hold more than these two.
    const Vec2 corners[2] = {{-_position.x, -_position.y}, _position};
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Element& spark = holder.AddChild(factory.CreateImage("", "Images/particle", {0, 0}, CLEAR));
        spark.position = corners[i];
        Image* image = spark.GetComponent<Image>();
        if (image != nullptr) image->is_raycast_target = false;
        _children[i] = image;
    }
}

void Page::Update(float dt) {
    Element& page = GetElement();
    const Element* view = _scroll_view.Get();
    const float page_x = std::abs(page.World().position.x);
    const float view_x = view != nullptr ? std::abs(view->World().position.x) : 0.0f;
    // Entering below 100 but leaving only beyond 300 keeps a page resting near one limit from
    // flickering.
    if (!_isCenter && page_x < CENTRE_ENTER && view_x < VIEW_ASIDE) {
        _isCenter = true;
        SetSparksShown(true);
    } else if (_isCenter && (page_x > CENTRE_LEAVE || view_x > VIEW_ASIDE)) {
        _isCenter = false;
        SetSparksShown(false);
        // A jump from near the middle to beyond 300 in one frame would otherwise leave the page
        // enlarged.
        page.scale = {1, 1};
    }
    if (!_isCenter) return;

    // Counts updates, not seconds, so the shedding follows the frame rate while the movement
    // follows dt.
    _timer = (_timer + 1) % SHED_EVERY;
    Element* holder = _obj.Get();
    for (const Ref<Image>& spark : _children) {
        Image* image = spark.Get();
        if (image == nullptr) continue;
        Element& shown = image->GetElement();
        const Vec2 before = shown.position;
        shown.position = SparkStep(before, SPARK_SPEED * dt);
        if (_timer == 0 && holder != nullptr) {
            Particle::Run(*holder, shown.position, *_random);
            Particle::Run(*holder, before, *_random);
        }
    }
    // Gives 1.1 in the exact middle, 1.05 at 50 units aside and 1 from 100 on.
    const float grown = 1 + std::max(CENTRE_ENTER - page_x, 0.0f) / GROWTH;
    page.scale = {grown, grown};
}

void Page::SetSparksShown(bool is_shown) {
    for (const Ref<Image>& spark : _children) {
        if (Image* image = spark.Get()) image->color.a = is_shown ? 1.0f : 0.0f;
    }
}

}  // namespace kestrune
