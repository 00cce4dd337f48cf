#include "tests/endgame/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The program's allocation functions pass every request through here. They live in a file of
// their own so that no caller sees them inline.
namespace {
std::atomic<bool> Counting{false};
std::atomic<int> Counted{0};
} // namespace

void* operator new(std::size_t size)
{
    if (Counting) ++Counted;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace allocation_count {

void Start()
{
    Counted = 0;
    Counting = true;
}

int Stop()
{
    Counting = false;
    return Counted;
}

} // namespace allocation_count
