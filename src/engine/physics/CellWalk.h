#pragma once
// The unit cells a ray crosses, in the order it crosses them (a 3D DDA): each step moves to the
// neighbour across the face the ray leaves through, so the cost is one step per cell crossed.
// Where the ray passes exactly through an edge or corner it steps along x before y before z.
#include <cmath>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/physics/CellGrid.h"

namespace vox {

class CellWalk {
 public:
  // Walks origin + t * direction for t in [tStart, tEnd]. All inputs must be finite, direction
  // non-zero and the cells inside the int32 range; PhysicsWorld clips rays to its content first.
  CellWalk(const glm::dvec3& origin, const glm::dvec3& direction, double tStart, double tEnd) : tEnd_(tEnd) {
    glm::dvec3 start = origin + direction * tStart;
    for (int i = 0; i < 3; ++i) {
      int32_t index = static_cast<int32_t>(std::floor(start[i]));
      cell_[i] = index;
      if (direction[i] > 0.0) {
        step_[i] = 1;
        delta_[i] = 1.0 / direction[i];
        next_[i] = (static_cast<double>(index) + 1.0 - origin[i]) * delta_[i];
      } else if (direction[i] < 0.0) {
        step_[i] = -1;
        delta_[i] = -1.0 / direction[i];
        next_[i] = (origin[i] - static_cast<double>(index)) * delta_[i];
      } else {
        step_[i] = 0;
        delta_[i] = kInf;
        next_[i] = kInf;
      }
    }
  }

  Cell Current() const { return Cell{cell_[0], cell_[1], cell_[2]}; }
  // The axis crossed to reach the current cell, -1 for the first cell.
  int EnteredAxis() const { return enteredAxis_; }
  // +1 or -1: the direction of that crossing along its axis.
  int EnteredStep() const { return enteredAxis_ < 0 ? 0 : step_[enteredAxis_]; }
  // The time at which the ray leaves the current cell.
  double Exit() const { return std::fmin(next_[0], std::fmin(next_[1], next_[2])); }

  // Moves to the next cell; false (staying put) when the current one holds the end of the walk.
  // Spelled out per axis so every value stays in a register.
  bool Next() {
    if (next_[0] <= next_[1] && next_[0] <= next_[2]) {
      if (!(next_[0] < tEnd_)) return false;
      cell_[0] += step_[0];
      next_[0] += delta_[0];
      enteredAxis_ = 0;
    } else if (next_[1] <= next_[2]) {
      if (!(next_[1] < tEnd_)) return false;
      cell_[1] += step_[1];
      next_[1] += delta_[1];
      enteredAxis_ = 1;
    } else {
      if (!(next_[2] < tEnd_)) return false;
      cell_[2] += step_[2];
      next_[2] += delta_[2];
      enteredAxis_ = 2;
    }
    return true;
  }

 private:
  static constexpr double kInf = std::numeric_limits<double>::infinity();
  int32_t cell_[3];
  int step_[3];
  double delta_[3];
  double next_[3];  // time of the next crossing on each axis
  double tEnd_;
  int enteredAxis_ = -1;
};

}  // namespace vox
