#pragma once
// A horizontal pager over the active children of a content rectangle. Showing page i puts
// that child where the first page was when the gallery was initialised (the content moves
// by the difference of the pages' local x). Dragging moves the content with the finger; on
// release it settles on the next or previous page when the drag covered SwipeThreshold of the
// gallery's width, else back on the page it started from. Moves take MoveDuration seconds of
// unscaled time (menus animate while the game is paused); OnPageChanged is raised as soon as
// a move towards another page starts.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {

class RectTransform;

class UISwipeGallery : public ComponentT<UISwipeGallery>,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "UISwipeGallery";

    RectTransform* Content = nullptr;
    float MoveDuration = 0.4f;
    float SwipeThreshold = 0.15f;

    Event<int> OnPageChanged;

    // Page 0 at once; called by Start if nobody did before.
    void Initialize();
    bool IsInitialized() const { return _initialized; }
    int CurrentPage() const { return _current; }
    int PageCount() const;
    // Clamped to the pages there are.
    void MoveToPage(int index, bool animate);
    void Next() { MoveToPage(_current + 1, true); }
    void Previous() { MoveToPage(_current - 1, true); }
    // A move is animating.
    bool IsBusy() const { return _animating; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

private:
    Node* Page(int index) const;
    float TargetX(int index) const;
    void SetContentX(float x);
    float ContentX() const;
    // Canvas units of the content's parent per screen pixel.
    float UnitsPerPixel() const;

    bool _initialized = false;
    int _current = 0;
    float _originX = 0.0f;  // content x + page 0's x at initialisation
    bool _animating = false;
    float _fromX = 0.0f;
    float _toX = 0.0f;
    float _elapsed = 0.0f;
    float _dragStartX = 0.0f;
};

}  // namespace platform
