#pragma once
// The heap this test program takes through operator new: the bytes held now and the most held
// since a meter was made. The program replaces the global operator new and delete to count
// them (AllocationMeter.cpp), so a test can show that something is refused without a large
// allocation on the way.
#include <cstddef>

namespace zk::test {

class AllocationMeter {
  public:
    AllocationMeter();
    // The most bytes held at once since the meter was made, above what was held then.
    std::size_t peakAbove() const;

  private:
    std::size_t start_;
};

}  // namespace zk::test
