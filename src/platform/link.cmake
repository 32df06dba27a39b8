# Extra link requirements of the platform layer: ICU for the collation of sorted lists.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_link_libraries(platform PUBLIC ICU::i18n ICU::uc)
