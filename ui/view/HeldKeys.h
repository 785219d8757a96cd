#pragma once
// The keys the reader view keeps track of while they are held: Shift, which makes a caret move extend the
// selection, and Up and Down, which scroll the hand tool's pages until released. Other keys are never held.

#include <Qt>

#include <cstdint>

namespace folivra {

class HeldKeys {
 public:
  bool IsHeld(Qt::Key key) const { return (m_held & Bit(key)) != 0; }
  void Press(Qt::Key key) { m_held |= Bit(key); }
  void Release(Qt::Key key) { m_held &= static_cast<uint8_t>(~Bit(key)); }
  void Clear() { m_held = 0; }

 private:
  static uint8_t Bit(Qt::Key key) {
    switch (key) {
      case Qt::Key_Shift:
        return 1;
      case Qt::Key_Up:
        return 2;
      case Qt::Key_Down:
        return 4;
      default:
        return 0;
    }
  }

  uint8_t m_held = 0;
};

}  // namespace folivra
