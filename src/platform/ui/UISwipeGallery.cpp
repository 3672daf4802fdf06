/*
 * Slides a content node sideways so that one of its active children sits at the page position.
 * Initialize records that position, MoveToPage picks a destination, and Update eases the content
 * towards it. A drag writes the content position directly, and its end goes back through
 * MoveToPage to settle.
 */
#include "platform/ui/UISwipeGallery.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
float EaseOutCubic(float t) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
}  // namespace

Node* UISwipeGallery::Page(int index) const {
    if (!Content)
        return nullptr;
    Node& content = Content->GetNode();
    int seen = 0;
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
        Node* child = content.Child(i);
        if (!child->ActiveSelf())
            continue;
        // Inactive children are skipped, so hiding one shifts the index of the pages after it. A
        // negative or too large index finds nothing.
        if (seen++ == index)
            return child;
    }
    return nullptr;
}

int UISwipeGallery::PageCount() const {
    if (!Content)
        return 0;
    Node& content = Content->GetNode();
    int n = 0;
    for (std::size_t i = 0; i < content.ChildCount(); ++i)
        n += content.Child(i)->ActiveSelf() ? 1 : 0;
    return n;
}

float UISwipeGallery::ContentX() const {
    return Content ? Content->GetNode().LocalPosition().x : 0.0f;
}

void UISwipeGallery::SetContentX(float x) {
    if (!Content)
        return;
    Node& n = Content->GetNode();
    glm::vec3 p = n.LocalPosition();
    p.x = x;
    n.SetLocalPosition(p);
}

float UISwipeGallery::TargetX(int index) const {
    Node* page = Page(index);
    // A missing page gives the current position, so a move to it goes nowhere.
    return page ? _originX - page->LocalPosition().x : ContentX();
}

float UISwipeGallery::UnitsPerPixel() const {
    if (!Content)
        return 1.0f;
    Node* parent = Content->GetNode().Parent();
    if (!parent)
        return 1.0f;
    // The length of the parent's x axis is its scale: at 2 pixels per unit, a finger movement of
    // 10 pixels moves the content 5 units.
    float ppu = glm::length(glm::vec3(parent->LocalToWorld()[0]));
    return ppu > 0.0f ? 1.0f / ppu : 1.0f;
}

void UISwipeGallery::Initialize() {
    _animating = false;
    _current = 0;
    Node* first = Page(0);
    // With the content at 10, page 0 at 0 and page 1 at 300, the origin is 10 and page 1 needs the
    // content at -290.
    _originX = ContentX() + (first ? first->LocalPosition().x : 0.0f);
    SetContentX(TargetX(0));
    _initialized = true;
}

void UISwipeGallery::MoveToPage(int index, bool animate) {
    if (!_initialized)
        Initialize();
    // Checked before clamping, since without pages the upper limit would be -1.
    int count = PageCount();
    if (count == 0)
        return;
    if (index < 0)
        index = 0;
    if (index > count - 1)
        index = count - 1;
    bool changed = index != _current;
    // Changed before the slide ends, so Next during a slide counts from the destination. The slide
    // starts wherever the content stands, so interrupting one causes no jump.
    _current = index;
    float target = TargetX(index);
    if (animate && MoveDuration > 0.0f) {
        _animating = true;
        _fromX = ContentX();
        _toX = target;
        _elapsed = 0.0f;
    } else {
        _animating = false;
        SetContentX(target);
    }
    if (changed)
        OnPageChanged.Invoke(_current);
}

void UISwipeGallery::OnBeginDrag(PointerEventData&) {
    if (!_initialized)
        Initialize();
    // Update would otherwise keep overwriting the position the finger sets.
    _animating = false;
    _dragStartX = ContentX();
}

void UISwipeGallery::OnDrag(PointerEventData& data) {
    SetContentX(ContentX() + data.delta.x * UnitsPerPixel());
}

void UISwipeGallery::OnEndDrag(PointerEventData&) {
    float moved = ContentX() - _dragStartX;
    auto* own = GetNode().GetComponent<RectTransform>();
    float width = own ? own->Size().x : 0.0f;
    float threshold = width * SwipeThreshold;
    int target = _current;
    // A 400 wide gallery with a threshold of 0.15 needs 60 units: moving by -75 goes to the next
    // page. The strict comparisons with zero keep a drag that went nowhere from turning the page
    // when the threshold is 0.
    if (moved <= -threshold && moved < 0.0f)
        target = _current + 1;
    if (moved >= threshold && moved > 0.0f)
        target = _current - 1;
    MoveToPage(target, true);
}

void UISwipeGallery::Start() {
    if (!_initialized)
        Initialize();
}

void UISwipeGallery::Update() {
    if (!_animating)
        return;
    _elapsed += Time::UnscaledDeltaTime();
    // Pinned to 1 at the end, which also avoids dividing by a duration of 0.
    float t = _elapsed >= MoveDuration ? 1.0f : _elapsed / MoveDuration;
    SetContentX(_fromX + (_toX - _fromX) * EaseOutCubic(t));
    if (t >= 1.0f)
        _animating = false;
}

void UISwipeGallery::Reflect(FieldVisitor& v) {
    v("Content", Content);
    v("MoveDuration", MoveDuration);
    v("SwipeThreshold", SwipeThreshold);
}

}  // namespace platform
