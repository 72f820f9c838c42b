#include "battle/crowd_grid.h"

#include <cmath>

namespace hb {
namespace {

// However spread out the crowd, the cells are never many more than its members: sparse
// cells cost a scan nothing but their memory.
constexpr double kCellsPerMember = 4.0;
constexpr double kMinCells = 64.0;

}  // namespace

void CrowdGrid::Reset(float minCellSize, glm::vec2 lo, glm::vec2 hi, size_t count) {
    loX_ = lo.x;
    loZ_ = lo.y;
    // A hair over the asked size, so that the scan stays exact to the last bit.
    cellSize_ = static_cast<double>(minCellSize) * (1.0 + 1e-6);
    const double width = std::fmax(0.0, static_cast<double>(hi.x) - loX_);
    const double depth = std::fmax(0.0, static_cast<double>(hi.y) - loZ_);
    const double limit = std::fmax(kMinCells, kCellsPerMember * static_cast<double>(count));
    double columns = std::floor(width / cellSize_) + 1.0;
    double rows = std::floor(depth / cellSize_) + 1.0;
    while (columns * rows > limit) {
        cellSize_ *= 2.0;
        columns = std::floor(width / cellSize_) + 1.0;
        rows = std::floor(depth / cellSize_) + 1.0;
    }
    columns_ = static_cast<int>(columns);
    rows_ = static_cast<int>(rows);
    head_.assign(static_cast<size_t>(columns_ * rows_), kNone);
    next_.assign(count, kNone);
    prev_.assign(count, kNone);
    cellOf_.assign(count, kNone);
}

int CrowdGrid::Bin(float v, double lo, double cellSize, int bins) {
    // Not-a-number lands in the first cell; nothing is ever within range of it anyway.
    const double b = std::floor((static_cast<double>(v) - lo) / cellSize);
    if (!(b > 0.0)) return 0;
    return b >= static_cast<double>(bins - 1) ? bins - 1 : static_cast<int>(b);
}

int CrowdGrid::Column(float x) const {
    return Bin(x, loX_, cellSize_, columns_);
}

int CrowdGrid::Row(float z) const {
    return Bin(z, loZ_, cellSize_, rows_);
}

void CrowdGrid::Place(size_t i, const glm::vec3& p) {
    const int cell = Row(p.z) * columns_ + Column(p.x);
    const int was = cellOf_[i];
    if (was == cell) return;
    const int m = static_cast<int>(i);
    if (was != kNone) {
        if (prev_[i] != kNone) {
            next_[static_cast<size_t>(prev_[i])] = next_[i];
        } else {
            head_[static_cast<size_t>(was)] = next_[i];
        }
        if (next_[i] != kNone) prev_[static_cast<size_t>(next_[i])] = prev_[i];
    }
    const size_t c = static_cast<size_t>(cell);
    prev_[i] = kNone;
    next_[i] = head_[c];
    if (head_[c] != kNone) prev_[static_cast<size_t>(head_[c])] = m;
    head_[c] = m;
    cellOf_[i] = cell;
}

}  // namespace hb
