#pragma once
// Readable type names for log lines: the full name ("Kelvo::Ads::AdsManager") and the short one
// ("AdsManager").
#include <string>
#include <typeinfo>

namespace Kelvo {

std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

}  // namespace Kelvo
