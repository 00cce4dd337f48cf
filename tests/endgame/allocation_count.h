#pragma once

// Counts the allocations of the whole test program between Start and Stop (all threads), to show
// that a piece of work allocates nothing.
namespace allocation_count {

void Start();
int Stop(); // the number counted since Start

} // namespace allocation_count
