#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace hb {

// The crowd binned into square cells of the floor (x and z), for the neighbour queries of
// one movement pass: two fighters closer than the cell size sit in the same cell or in
// neighbouring ones, so a query scans the 3 x 3 cells round a point. Members are the
// indices of the crowd's list; one that moves is placed again, so the cells stay exact
// while the pass moves fighters one after another. The buffers only ever grow: a pass over
// a crowd no larger than one before allocates nothing.
class CrowdGrid {
public:
    // Covers the floor rectangle [lo, hi] (x, z) with cells no smaller than minCellSize for
    // `count` members, none of them placed yet. Points outside the rectangle fall into its
    // edge cells, which keeps the 3 x 3 scan exact: clamping never separates two points by
    // more cells than they were apart.
    void Reset(float minCellSize, glm::vec2 lo, glm::vec2 hi, size_t count);
    // Puts member i at p, taking it out of the cell it was in.
    void Place(size_t i, const glm::vec3& p);
    size_t Count() const { return cellOf_.size(); }

    // Calls visit(member) for every member in the 3 x 3 cells round p, in no useful order.
    template <class Visit>
    void ForEachNear(const glm::vec3& p, Visit&& visit) const {
        const int cx = Column(p.x), cz = Row(p.z);
        for (int z = cz > 0 ? cz - 1 : 0; z <= cz + 1 && z < rows_; ++z) {
            for (int x = cx > 0 ? cx - 1 : 0; x <= cx + 1 && x < columns_; ++x) {
                for (int m = head_[static_cast<size_t>(z * columns_ + x)]; m != kNone;
                     m = next_[static_cast<size_t>(m)]) {
                    visit(static_cast<size_t>(m));
                }
            }
        }
    }

private:
    static constexpr int kNone = -1;
    int Column(float x) const;
    int Row(float z) const;
    static int Bin(float v, double lo, double cellSize, int bins);

    // Binned in double precision, so that rounding cannot put two points closer than a cell
    // two cells apart.
    double cellSize_ = 1;
    double loX_ = 0, loZ_ = 0;
    int columns_ = 1, rows_ = 1;
    std::vector<int> head_;    // first member of each cell
    std::vector<int> next_;    // next member in the same cell
    std::vector<int> prev_;    // previous member in the same cell, kNone for the first
    std::vector<int> cellOf_;  // cell of each member, kNone while not placed
};

}  // namespace hb
