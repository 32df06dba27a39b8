# Extra link requirements of the sheets layer: ICU collation for the sorted orders of rows.
find_package(ICU REQUIRED COMPONENTS uc i18n)
target_link_libraries(sheets PUBLIC ICU::i18n ICU::uc)
