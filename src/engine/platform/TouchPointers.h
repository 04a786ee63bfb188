#pragma once
// The fingers on the screen, as the game's touch controls see them: each finger is a pointer with
// an id and a position in window pixels (origin top left, y down), going down, moving and going
// up. The device shell reports them (on a desktop in touch mode the mouse is a finger too); no
// device library is seen here.
//
// Claims. A finger that goes down is offered to the handlers whose area holds its point, those of
// the highest Layer first and among them the one added last first; the first that takes it owns
// the finger until it
// goes up: it alone hears its moves and its release, wherever the finger wanders. A finger nobody
// takes is ignored to its end. Several fingers at once each have their owner (the joystick under
// one thumb, the look area under the other).
//
// A handler removed while it owns fingers (its control hidden or destroyed) loses them without a
// call; the fingers then go nowhere until they are lifted. CancelAll (the window lost the focus and
// will not see the fingers go up) releases every finger to its owner.
//
// One per scene (Scene::Service), on the main loop.
#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Scene.h"

namespace vox {

struct FingerEvent {
  int64_t id = 0;                 // the finger; stable from its down to its up
  glm::vec2 position{0.0f};       // window pixels, y down
  glm::vec2 delta{0.0f};          // since the finger's previous event (0 at its down)
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether a finger going down at `point` is over this control.
  virtual bool Contains(glm::vec2 point) const = 0;
  // A finger went down over the control: true takes it (its moves and release come here).
  virtual bool OnPointerDown(const FingerEvent& event) = 0;
  virtual void OnPointerMove(const FingerEvent& event) = 0;
  virtual void OnPointerUp(const FingerEvent& event) = 0;
  // Controls of a higher layer are asked first (a button over a wide drag area).
  virtual int Layer() const { return 0; }
};

class TouchPointers {
 public:
  static TouchPointers& Of(Scene& scene) { return scene.Service<TouchPointers>(); }

  // Controls listen while they are active.
  void AddHandler(PointerHandler* handler);
  void RemoveHandler(PointerHandler* handler);

  // The shell's reports. Down returns whether a control took the finger; a Down of a finger that
  // is already down is first its Up. Move and Up of a finger that is not down do nothing.
  bool Down(int64_t id, glm::vec2 position);
  void Move(int64_t id, glm::vec2 position);
  void Up(int64_t id, glm::vec2 position);
  void CancelAll();

  // The owner of a finger that is down, nullptr when nobody took it (or it is not down).
  PointerHandler* Owner(int64_t id) const;
  bool IsDown(int64_t id) const { return fingers_.contains(id); }

  // The window's size in the same pixels (the shell sets it each frame); the controls lay
  // themselves out in it.
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
  glm::vec2 ScreenSize() const { return screenSize_; }

 private:
  struct Finger {
    PointerHandler* owner = nullptr;
    glm::vec2 position{0.0f};
  };
  std::vector<PointerHandler*> handlers_;
  std::map<int64_t, Finger> fingers_;
  glm::vec2 screenSize_{1280.0f, 720.0f};
};

}  // namespace vox
