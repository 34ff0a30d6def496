#pragma once
// The coroutine names under std::. The browser toolchain's libc++ (13) has
// them only in <experimental/coroutine>; there the compiler finds the traits
// in std::experimental itself, so only the library names are brought over.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
