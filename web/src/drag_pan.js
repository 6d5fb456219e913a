// Dragging moves the map exactly as far as the pointer moved since the
// press; the library's own drag starts counting at the first move only.
import DragPan from 'ol/interaction/DragPan.js';
import { centroid } from 'ol/interaction/Pointer.js';

export class TDragPan extends DragPan {
  handleDownEvent(event) {
    if (!super.handleDownEvent(event)) return false;
    this.lastCentroid = event.map.getEventPixel(centroid(this.targetPointers));
    this.lastPointersCount_ = this.targetPointers.length;
    return true;
  }
}
