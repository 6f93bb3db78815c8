#pragma once
// Whether a shared library whose file name contains `part` is loaded in this process: for tests
// of libraries that are opened only when first used.
#include <link.h>

#include <string_view>

inline bool Loaded(std::string_view part) {
    struct Search {
        std::string_view part;
        bool found = false;
    } search{part};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name &&
                std::string_view(info->dlpi_name).find(s->part) != std::string_view::npos)
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}
