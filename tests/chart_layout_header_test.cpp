// The public chart-layout header agrees with the library's own layout of the chart file: its
// tables tile their records, and every field a host reads is a row of the library's table.
#include <gtest/gtest.h>

#include <string>

#include "records/chart_record.h"
#include "veldalibd_chart.h"

namespace {

template <std::size_t N>
void expect_tiles(const velda_field (&fields)[N], int size, const char* what) {
    int at = 0;
    for (const velda_field& f : fields) {
        EXPECT_EQ(f.offset, at) << what << ": " << f.name;
        at = f.offset + f.width;
    }
    EXPECT_EQ(at, size) << what;
}

template <std::size_t N, std::size_t M>
void expect_rows_of(const velda_field (&fields)[N], const velda::LayoutRow (&rows)[M], const char* what) {
    for (const velda_field& f : fields) {
        if (std::string(f.name).rfind("reserved", 0) == 0) continue;  // neighbouring reserved rows merge
        EXPECT_TRUE(velda::has_row(rows, f.offset, f.width)) << what << ": " << f.name << " at " << f.offset;
    }
}

TEST(ChartLayoutHeader, TablesTileTheirRecords) {
    expect_tiles(velda_chart_fields, VELDA_CHART_RECORD_SIZE, "chart");
    expect_tiles(velda_date_block_fields, VELDA_DATE_BLOCK_SIZE, "date block");
    expect_tiles(velda_house_slot_fields, VELDA_HOUSE_SLOT_SIZE, "house slot");
    expect_tiles(velda_forecast_entry_fields, VELDA_FORECAST_ENTRY_SIZE, "forecast entry");
    expect_tiles(velda_star_entry_fields, VELDA_STAR_ENTRY_SIZE, "star entry");
}

TEST(ChartLayoutHeader, FieldsAreRowsOfTheLibrarysLayout) {
    expect_rows_of(velda_chart_fields, velda::kChartLayout, "chart");
    expect_rows_of(velda_date_block_fields, velda::kDateBlockLayout, "date block");
    expect_rows_of(velda_house_slot_fields, velda::kHouseSlotLayout, "house slot");
    expect_rows_of(velda_forecast_entry_fields, velda::kForecastEntryLayout, "forecast entry");
    expect_rows_of(velda_star_entry_fields, velda::kStarEntryLayout, "star entry");
    EXPECT_EQ(VELDA_LYS_HOUSE(1), velda::chart::house(1).base);
    EXPECT_EQ(VELDA_LYS_STAR(125), velda::chart::star(125).base);
    EXPECT_EQ(VELDA_LYS_FORECAST_ENTRY(12), velda::chart::forecast_entry(12).base);
}

}  // namespace
