#pragma once
// The coroutine library types under their standard names. Where the standard library has no
// <coroutine> yet (libc++ 13, which the browser build's compiler comes with), its
// <experimental/coroutine> has the same types under std::experimental; they are named here so
// that the rest of the code spells them as the standard does.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
