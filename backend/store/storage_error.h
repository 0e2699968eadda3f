#pragma once

#include <stdexcept>
#include <string>

// A failure of the SQLite store (cannot open, statement failed). Its text names the statement,
// never the bound values; the router answers it with 500.
class StorageError final : public std::runtime_error
{
public:
    explicit StorageError(const std::string &what)
        : std::runtime_error(what)
    {}
};
