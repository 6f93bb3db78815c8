#pragma once
// The coroutine library under one name: the web build's libc++ (13) still keeps it in
// <experimental/coroutine>, the desktop's in the standard <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace Engine::coro
#else
#include <experimental/coroutine>
namespace Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace Engine::coro
#endif
