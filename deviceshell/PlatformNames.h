#pragma once

// The shell plays the phone's system, whose names are the platform's: it uses them unqualified.
namespace platform {}
namespace deviceshell {
using namespace ::platform;
}  // namespace deviceshell
