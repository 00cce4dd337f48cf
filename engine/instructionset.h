#pragma once

// The searches' innermost routines are built twice on x86-64: for the plain instruction set and
// with POPCNT, BMI and BMI2 (pext and pdep gather and spread a move's lines in one instruction
// each; the exact solver's build uses AVX2 as well). Every search asks here which build to take,
// so that all of them change together.
namespace instructionset {

// Whether the searches may take their BMI2 builds when the processor suits them (on by default;
// tests switch it off to hold the plain builds to the same results). Not while a search runs.
void AllowBmi2(bool allowed);

// Whether they take them now: allowed, and a processor that has the instructions and runs pext
// and pdep fast.
bool UseBmi2();

} // namespace instructionset
