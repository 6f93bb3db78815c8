#pragma once
// A product of the store as the purchasing service (Purchasing.h) sells it and the store's sheet
// (AdOverlay.h) shows it.
#include <string>

namespace Engine {
class TypeBuilder;
}

namespace Sdk {

enum class ProductType { Consumable, NonConsumable };

// One entry of the catalogue, as the store lists it in both languages.
struct CatalogueProduct {
    std::string Id;
    std::string Type;   // "Consumable" or "NonConsumable"
    std::string Price;  // as the store writes it: "US$0.99"
    std::string TitleArabic, TitleEnglish;
    std::string DescriptionArabic, DescriptionEnglish;
    static void Reflect(Engine::TypeBuilder& t);
};

struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    CatalogueProduct listing;
};

// What the purchase dialog shows.
struct PurchaseDialogContent {
    Product product;
    bool alreadyOwned = false;
};

}  // namespace Sdk
