#pragma once
// Defaults of the plotting records, filled from the data that will be drawn,
// and the index arithmetic of the packed data array.
//
// Every routine works on a copy of the graph record and writes it back only
// when it returns kDone, so that a failed call changes nothing of the
// caller's records.
//
// The packed data array holds all series of one call as 32-bit reals: with P
// points per series and E elements per point, element e of point p of series
// s stands at the 1-based index e + ((s - 1) * P + p - 1) * E. Elements
// outside the array the caller passes read as 0.
#include <cstdint>
#include <span>

#include "plot/records.h"

namespace plot {

// Stores the graph type into the built-in template and copies the template
// (all counters 0) into the graph record. Returns kDone; the type is not
// tested.
std::int32_t GETGRAPHDEFAULTS(std::int32_t graphType, GRAPH_SETTINGS& graph);
// The built-in graph template, as the process starts; GETGRAPHDEFAULTS
// stores the graph type in the module's copy (plot/module_state.h).
GRAPH_SETTINGS builtInGraphTemplate();

// Defaults of one x-y series (series 1 of the array).
std::int32_t GETDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, std::span<const float> data,
                             DATA_SETTINGS& series);
// Defaults of x-y series 1 to seriesCount of the array, series s into
// series[s - 1].
std::int32_t GETMULTIDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, std::span<const float> data,
                                  std::int32_t seriesCount, std::span<DATA_SETTINGS> series);

// Labelled-value defaults (graph types 1 to 3). The labels are not used for
// the defaults; they are taken to keep the routine's shape.
template <typename Labels>
std::int32_t GETLABELDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, const Labels& /*labels*/,
                                  std::span<const float> data, DATA_SETTINGS& series);
std::int32_t GETLABELMULTIDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, std::span<const float> data,
                                       std::int32_t seriesCount, std::span<DATA_SETTINGS> series);

template <typename Labels>
std::int32_t GETLABELDATADEFAULTS(GRAPH_SETTINGS& graph, std::int32_t points, const Labels&,
                                  std::span<const float> data, DATA_SETTINGS& series) {
    return GETLABELMULTIDATADEFAULTS(graph, points, data, 1, std::span<DATA_SETTINGS>(&series, 1));
}

// Defaults of one axis over the range of one series, or of all series of an
// array: caption, position (from the graph's axis counters), widened range,
// step, minor intervals, decimals, tick and grid styles.
std::int32_t GETAXISDEFAULTS(GRAPH_SETTINGS& graph, const DATA_SETTINGS& series, std::int32_t axisType,
                             std::int32_t function, AXIS_SETTINGS& axis);
std::int32_t GETAXISMULTIDEFAULTS(GRAPH_SETTINGS& graph, std::int32_t seriesCount,
                                  std::span<const DATA_SETTINGS> series, std::int32_t axisType, std::int32_t function,
                                  AXIS_SETTINGS& axis);

// The 1-based index of an element in the packed data array, or -1 when the
// point index lies outside 1..points or the element index outside
// 1..elementsPerPoint of the record. The series index is not tested.
std::int32_t SCIGETDATAOFFSET(const DATA_SETTINGS& series, std::int32_t seriesIndex, std::int32_t point,
                              std::int32_t element);

// Reads one element of a packed array through SCIGETDATAOFFSET; 0 for an
// index outside the record's shape or outside the array.
float readPackedElement(std::span<const float> data, const DATA_SETTINGS& series, std::int32_t seriesIndex,
                        std::int32_t point, std::int32_t element);

}  // namespace plot
