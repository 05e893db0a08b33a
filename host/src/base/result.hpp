// Result type used after start: a value or a French error text, never an exception.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace garolan {

struct Error {
  std::string message;
};

// [[nodiscard]]: a failure that nobody looks at is a failure that nobody reports. A caller that
// really has nothing to do with it writes (void) and says why.
template <class T> class [[nodiscard]] Result {
public:
  Result(T value) : m_data(std::move(value)) {}
  Result(Error error) : m_data(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(m_data); }
  explicit operator bool() const { return ok(); }
  const T &value() const & { return std::get<T>(m_data); }
  T &&value() && { return std::get<T>(std::move(m_data)); }
  const std::string &error() const { return std::get<Error>(m_data).message; }

private:
  std::variant<T, Error> m_data;
};

// For operations whose success carries nothing.
struct Unit {};
using Status = Result<Unit>;

inline Status success() { return Unit{}; }
inline Error failure(std::string message) { return Error{std::move(message)}; }

} // namespace garolan
