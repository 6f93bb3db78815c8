/*
 * Binds the text fields of a catalogue entry to the names a TypeBuilder knows them by; Type is
 * bound as a plain string, not as the ProductType enum.
 */
#include "platform/sdk/StoreProduct.h"

#include "platform/engine/TypeRegistry.h"

namespace Sdk {

void CatalogueProduct::Reflect(Engine::TypeBuilder& t) {
    t.Field("Id", &CatalogueProduct::Id);
    t.Field("Type", &CatalogueProduct::Type);
    t.Field("Price", &CatalogueProduct::Price);
    t.Field("TitleArabic", &CatalogueProduct::TitleArabic);
    t.Field("TitleEnglish", &CatalogueProduct::TitleEnglish);
    t.Field("DescriptionArabic", &CatalogueProduct::DescriptionArabic);
    t.Field("DescriptionEnglish", &CatalogueProduct::DescriptionEnglish);
}

}  // namespace Sdk
