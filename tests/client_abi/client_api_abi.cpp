// The client's entry points as the service layer calls them, held against
// the declarations in Firebird's own header (ibase.h of firebird-dev) as the
// header reads for the platform being built: the same calling convention,
// and the same size and kind of the result and of every argument. On 32-bit
// Windows Firebird's client is __stdcall: the called function takes its
// arguments off the stack. The pointers come from GetProcAddress through a
// cast, so no call site can notice a wrong convention; the program would
// crash at the first call into a real gds32.dll or fbclient.dll, and only a
// 32-bit Windows can run it. Here the build stops instead. Nothing here
// generates code.
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "service/client_api.h"

// The header is Firebird's, not written to this project's warning set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include KP_FIREBIRD_IBASE_H

namespace {

enum class Convention { CallerCleansUp, CalleeCleansUp };

template <class F>
struct Call;

template <class R, class... A>
struct Call<R (*)(A...)> {
  static constexpr Convention convention = Convention::CallerCleansUp;
  using Result = R;
  using Arguments = std::tuple<A...>;
};

#if defined(_WIN32) && defined(__i386__)
// Only 32-bit x86 has a second convention; elsewhere __stdcall is no other type.
template <class R, class... A>
struct Call<R(__stdcall*)(A...)> {
  static constexpr Convention convention = Convention::CalleeCleansUp;
  using Result = R;
  using Arguments = std::tuple<A...>;
};
#endif

// What decides how a value crosses the call, and how the callee reads what a
// pointer points to.
struct Passing {
  std::size_t size;
  bool pointer;
  bool isSigned;
  std::size_t pointee;  // 0 for no pointer, or a pointer to void
  constexpr bool operator==(const Passing&) const = default;
};

template <class T>
constexpr Passing passing() {
  using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
  std::size_t pointee = 0;
  if constexpr (std::is_pointer_v<T> && !std::is_void_v<Pointee>) pointee = sizeof(Pointee);
  return {sizeof(T), std::is_pointer_v<T>, std::is_signed_v<T>, pointee};
}

template <class Ours, class Theirs, std::size_t... I>
constexpr bool argumentsAlike(std::index_sequence<I...>) {
  return ((passing<std::tuple_element_t<I, Ours>>() == passing<std::tuple_element_t<I, Theirs>>()) && ...);
}

template <class Ours, class Theirs>
constexpr bool sameConvention = Call<Ours>::convention == Call<Theirs>::convention;

template <class Ours, class Theirs>
constexpr bool sameValues() {
  using A = typename Call<Ours>::Arguments;
  using B = typename Call<Theirs>::Arguments;
  if constexpr (std::tuple_size_v<A> != std::tuple_size_v<B>) {
    return false;
  } else {
    return passing<typename Call<Ours>::Result>() == passing<typename Call<Theirs>::Result>() &&
           argumentsAlike<A, B>(std::make_index_sequence<std::tuple_size_v<A>>());
  }
}

#define KP_CALLED_AS_FIREBIRD_DECLARES(name)                                                      \
  static_assert(sameConvention<service::name##_fn, decltype(&::name)>,                            \
                #name ": not the calling convention of Firebird's client on this platform");      \
  static_assert(sameValues<service::name##_fn, decltype(&::name)>(),                              \
                #name ": its result or an argument is not of the size and kind Firebird declares")

KP_CALLED_AS_FIREBIRD_DECLARES(isc_service_attach);
KP_CALLED_AS_FIREBIRD_DECLARES(isc_service_start);
KP_CALLED_AS_FIREBIRD_DECLARES(isc_service_detach);
KP_CALLED_AS_FIREBIRD_DECLARES(isc_service_query);
KP_CALLED_AS_FIREBIRD_DECLARES(isc_sqlcode);
KP_CALLED_AS_FIREBIRD_DECLARES(isc_interprete);
KP_CALLED_AS_FIREBIRD_DECLARES(fb_interpret);

}  // namespace

#pragma GCC diagnostic pop
