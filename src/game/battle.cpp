#include "game/battle.h"

#include <cmath>

namespace escort {

float bearing_between(float ax, float ay, float bx, float by) {
  const float dx = bx - ax;
  const float dy = by - ay;
  if (dy == 0) return SGN(dx) * 90;
  if (dy > 0 && dx > 0) return 180 - INT(std::atan(dx / dy) / kDegree);
  if (dy > 0) return INT(std::atan(-dx / dy) / kDegree) - 180;
  return INT(std::atan(dx / -dy) / kDegree);
}

}  // namespace escort
