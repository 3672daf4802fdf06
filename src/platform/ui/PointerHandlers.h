#pragma once
// Pointer events as the UI delivers them, and the handler interfaces components implement to
// receive them. A press goes to the topmost raycast-target graphic under the pointer; each
// event then goes to the nearest node, from that graphic's node up to its canvas, that has a
// live component implementing the handler (every such component on that node gets it).
//
//   down   to the nearest IPointerDownHandler (the press target; if there is none, the
//          nearest IPointerClickHandler becomes the press target without a down event);
//   up     to the press target, wherever the pointer is released;
//   click  to the press target when the nearest IPointerClickHandler under the release point
//          is that same node and no drag took the press away;
//   drag   to the nearest IDragHandler of the press point, once the pointer has moved past
//          the drag threshold: begin drag, drag on each move, end drag on release. When the
//          drag handler is not the press target, the press target gets its up at once and
//          no click (a list dragged from a button on it does not press the button).
#include <glm/glm.hpp>

namespace platform {

class Node;

struct PointerEventData {
    int fingerId = 0;
    glm::vec2 position{0.0f};               // screen pixels, y down
    glm::vec2 delta{0.0f};                  // since this finger's previous event
    glm::vec2 pressPosition{0.0f};          // where it went down
    Node* pointerCurrentRaycast = nullptr;  // node of the graphic under the pointer now
    Node* pointerPress = nullptr;           // the press target
    Node* pointerDrag = nullptr;            // the drag target
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace platform
