// The kind -> object factory of the dialog manager, and the finds of the
// kinds. Each kind adds its case and its find here.
#include "dialog/DialogBarChart.h"
#include "dialog/DialogBarGraph.h"
#include "dialog/DialogGroup.h"
#include "dialog/DialogLine.h"
#include "dialog/DialogLineGraph.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogModel.h"
#include "dialog/DialogPieChart.h"
#include "dialog/DialogProgressBar.h"
#include "dialog/DialogQuad.h"
#include "dialog/DialogSlider.h"
#include "dialog/DialogTextScroll.h"
#include "dialog/DialogTrace.h"
#include "en2d/DialogText.h"

// Maps a description's kind to a new object of the matching class. The caller owns the result:
// DialogManager::create either puts it in its tables or deletes it. The kind constants must be
// distinct, since two equal case labels do not compile.
DialogObject* DialogManager::make_object(int32_t kind)
{
    switch (kind) {
    case DialogObject::kind_object:
        return new DialogObject;
    case DialogGroup::kind_group:
        return new DialogGroup;
    case DialogText::kind_text:
        return new DialogText;
    case DialogTextScroll::kind_text_scroll:
        return new DialogTextScroll;
    case DialogModel::kind_model:
        return new DialogModel;
    case DialogTrace::kind_trace:
        return new DialogTrace;
    case DialogSlider::kind_slider:
        return new DialogSlider;
    case DialogProgress::kind_progress:
        return new DialogProgress;
    case DialogPieChart::kind_pie_chart:
        return new DialogPieChart;
    case DialogBarChartH::kind_bar_chart_h:
        return new DialogBarChartH;
    case DialogBarChartV::kind_bar_chart_v:
        return new DialogBarChartV;
    // DialogBarGraph's constructor stores this same constant in kind, and DialogManager::find_kind
    // compares that field, so label and stored value must agree.
    case DialogBarGraph::kind_bar_graph:
        return new DialogBarGraph;
    case DialogLineGraph::kind_line_graph:
        return new DialogLineGraph;
    case DialogLine::kind_line:
        return new DialogLine;
    case DialogQuad::kind_quad:
        return new DialogQuad;
    // An unknown kind gives null, on which create returns id 0 before it has registered anything,
    // so a description with such a kind leaves no trace in the tables.
    default:
        return nullptr;
    }
}

// Callers treat a miss differently: create_in falls back to the root, while list_of reports that
// there is no list. On success both go on to use the group's member list, so the kind passed here
// must be the one DialogGroup's constructor stores.
bool DialogManager::find_group(uint32_t id, DialogGroup*& out) const
{
    return find_as(id, out, DialogGroup::kind_group);
}

bool DialogManager::find_text(uint32_t id, DialogText*& out) const
{
    return find_as(id, out, DialogText::kind_text);
}

bool DialogManager::find_text_scroll(uint32_t id, DialogTextScroll*& out) const
{
    return find_as(id, out, DialogTextScroll::kind_text_scroll);
}

bool DialogManager::find_model(uint32_t id, DialogModel*& out) const
{
    return find_as(id, out, DialogModel::kind_model);
}

bool DialogManager::find_trace(uint32_t id, DialogTrace*& out) const
{
    return find_as(id, out, DialogTrace::kind_trace);
}

bool DialogManager::find_slider(uint32_t id, DialogSlider*& out) const
{
    return find_as(id, out, DialogSlider::kind_slider);
}

bool DialogManager::find_progress(uint32_t id, DialogProgress*& out) const
{
    return find_as(id, out, DialogProgress::kind_progress);
}

bool DialogManager::find_pie_chart(uint32_t id, DialogPieChart*& out) const
{
    return find_as(id, out, DialogPieChart::kind_pie_chart);
}

bool DialogManager::find_bar_chart_h(uint32_t id, DialogBarChartH*& out) const
{
    return find_as(id, out, DialogBarChartH::kind_bar_chart_h);
}

bool DialogManager::find_bar_chart_v(uint32_t id, DialogBarChartV*& out) const
{
    return find_as(id, out, DialogBarChartV::kind_bar_chart_v);
}

// The pointer gives access to set_values and set_limits, both of which lay the columns out at once
// with the rectangle of that moment.
bool DialogManager::find_bar_graph(uint32_t id, DialogBarGraph*& out) const
{
    return find_as(id, out, DialogBarGraph::kind_bar_graph);
}

// Unlike with the bar graph, what a caller changes through this pointer is laid out at the next
// draw.
bool DialogManager::find_line_graph(uint32_t id, DialogLineGraph*& out) const
{
    return find_as(id, out, DialogLineGraph::kind_line_graph);
}

bool DialogManager::find_line(uint32_t id, DialogLine*& out) const
{
    return find_as(id, out, DialogLine::kind_line);
}

bool DialogManager::find_quad(uint32_t id, DialogQuad*& out) const
{
    return find_as(id, out, DialogQuad::kind_quad);
}
